#pragma once
// Whether two draw lists paint the same picture: the frame loop presents a freshly built list
// only when it differs from the one on screen. Every field that reaches a pixel is compared;
// the producing nodes (Source) are not, they only name who drew.
#include "engine/draw/draw_list.h"

namespace cv {

bool SameDrawing(const DrawList& a, const DrawList& b);

}  // namespace cv
