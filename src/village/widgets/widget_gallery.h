#pragma once
// The developer scene "gallery": every shared widget at work. Buttons that count taps and
// hold repeats, a locked button with its hint, the tooltip, rounded rectangles of several radii,
// the on-show, bobbing, pulsing and swaying animations, and a little village strip where cats
// spawn and walk between waypoints under drifting clouds.
namespace cv {

class Node;
class Scene;
class SceneManager;

inline constexpr const char* GallerySceneName = "gallery";

void RegisterWidgetGallery(SceneManager& scenes);
void BuildWidgetGallery(Scene& scene);

// The world strip of the gallery (camera, ground, clouds, waypoints, the cats' holder); the
// cat templates "Gallery/Cat" and "Gallery/Kitten" are registered on the way.
void BuildGalleryWorld(Scene& scene);

}  // namespace cv
