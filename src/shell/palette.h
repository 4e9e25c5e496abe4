#pragma once
// The game's warm palette, shared by the shell screens, the widgets and the gallery so every
// screen reads as one game.
#include "engine/math.h"

namespace cv::palette {

constexpr Color Cream = Color::Rgb(0xFFF6E5);
constexpr Color Paper = Color::Rgb(0xFFFBF3);
constexpr Color Peach = Color::Rgb(0xFFD9B0);
constexpr Color Honey = Color::Rgb(0xF5B54A);
constexpr Color Apricot = Color::Rgb(0xF29A5B);
constexpr Color Terracotta = Color::Rgb(0xD9704A);
constexpr Color Rose = Color::Rgb(0xEE8E8E);
constexpr Color Leaf = Color::Rgb(0x86C25E);
constexpr Color Moss = Color::Rgb(0x5E9A45);
constexpr Color Forest = Color::Rgb(0x3F7A37);
constexpr Color SkyTop = Color::Rgb(0x7FC8EE);
constexpr Color SkyLow = Color::Rgb(0xCDEBF7);
constexpr Color Dawn = Color::Rgb(0xFFE2BE);
constexpr Color Cocoa = Color::Rgb(0x5B3A26);
constexpr Color Bark = Color::Rgb(0x8A5A3B);
constexpr Color Slate = Color::Rgb(0x4A5560);
constexpr Color Disabled = Color::Rgb(0xA9A29A);
constexpr Color Shadow{0.25f, 0.15f, 0.08f, 0.22f};
constexpr Color White = Color::White();

}  // namespace cv::palette
