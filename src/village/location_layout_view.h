#pragma once
// Loads a location's layout asset and turns it into the village screen's views: the ground
// view, one building view per slot, and the visual controller that binds them.
#include <string>

namespace cv {

class Camera;
class LocationNotificatorsCanvas;
class LocationVisualController;
class Node;

// Null (and a line in the log) when the location has no readable layout. The camera, when
// given, takes the layout's sky colour.
LocationVisualController* BuildLocationLayoutView(Node* parent, const std::string& locationId,
                                                  LocationNotificatorsCanvas* notificatorsCanvas,
                                                  Camera* camera = nullptr);

}  // namespace cv
