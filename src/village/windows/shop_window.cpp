/*
 * Shows and hides the shop by switching its own node on and off.
 */
#include "village/windows/shop_window.h"

#include "engine/scene/node.h"

namespace cv {

void ShopWindow::Init() {
    Show(false);
}

void ShopWindow::Show(bool show) {
    node()->SetActive(show);
}

bool ShopWindow::IsShown() const {
    return node()->ActiveSelf();
}

}  // namespace cv
