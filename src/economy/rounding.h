#pragma once
// Nearest whole number, halves to the even neighbour (2.5 gives 2, 3.5 gives 4); NaN gives 0
// and values beyond int range are clamped, so damaged data cannot overflow.
namespace cv {

int RoundHalfToEven(float value);

}  // namespace cv
