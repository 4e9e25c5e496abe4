#pragma once
// Builds the world map window (the template "UI/Map"): a full-screen scroll view over an
// illustrated map of the five villages and the castle, drawn from shapes and icons: meadow,
// mossy hollow, golden fields along the brook, autumn terraces and the snowy peak, with the
// roads between the villages, the river and its bridge, hills and the castle's own hill. The
// tree, by name:
//
//   MapViewController                  the window (a canvas of its own when made without a parent)
//     scrollView                       GameScrollRect, the viewport
//       map                            the content, MapSize units, anchored at its lower-left corner
//         Art                          the ground, river, roads and decorations
//         village_1 … village_5, castle  MapLocationPin: face, icon, title, perDayGo/perDayValue,
//                                      currentPin, lockedMark, upcomingMark
//     header                           the map's name plate (bottom left)
//     closeButton                      HoldableButton (bottom right), hides the map
//     newLocationView                  NewLocationView: title, sprites/slot_N/image, travel
//
// so a script taps "MapViewController/village_2" to travel there.
#include "engine/math.h"

namespace cv {

class Balance;
class Node;

inline constexpr Vec2 MapSize{1080.0f, 3040.0f};
// Icon slots of the new-village panel.
inline constexpr int NewLocationSlots = 6;

// The window with its MapViewController (hidden pins wait for Init). With a null parent it is a
// canvas in the active scene, so it goes away with that scene; null when there is none.
Node* BuildMapView(Node* parent, const Balance* balance);

}  // namespace cv
