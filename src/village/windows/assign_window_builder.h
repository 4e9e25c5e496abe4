#pragma once
// Builds the worker assignment window on a screen-space canvas (1080 x 1920 reference): a sheet
// over the bottom of the screen with the free-worker count and `rows` assignment rows in a
// scroll view. Each Show fits the sheet to the rows it fills (up to AssignVisibleRows; more
// scroll), so the village stays in view above it. The tree, by name:
//
//   assignWindow                      AssignWindow, on-show entrance
//     title, OnCloseClick
//     FreeWorkers/freeLabel, FreeWorkers/nonZeroWorkers, FreeWorkers/zeroWorkers
//     noRows                          shown when no building of the village takes workers
//     Rows/Content/AssignPanel        one per row, in order (AssignPanel)
//       <slot id>                     the row's content, renamed to its building's slot id
//         icon, title, workers/Worker<i>/{empty,filled}, OnMinusClick, amountLabel, OnPlusClick
//
// so window->Find("sawmill_1")->Find("OnPlusClick") is the sawmill's plus button.
#include "village/windows/assign_window.h"

namespace cv {

class Node;

// The most worker icons a row can show (a building needing more shows this many).
inline constexpr int AssignWorkerIcons = 6;
// Rows shown at once; more scroll.
inline constexpr int AssignVisibleRows = 5;

AssignWindow* BuildAssignWindow(Node* canvas, int rows);

}  // namespace cv
