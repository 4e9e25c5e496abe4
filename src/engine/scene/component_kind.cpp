/*
 * Tests a component against the engine types and handler interfaces with dynamic_cast and packs
 * the answers into one mask. The class headers are included here because dynamic_cast needs
 * complete types, while the kind header gets by with forward declarations.
 */
#include "engine/scene/component_kind.h"

#include "engine/camera/camera.h"
#include "engine/draw/particle_burst.h"
#include "engine/draw/sprite_renderer.h"
#include "engine/input/event_handlers.h"
#include "engine/input/world_collider.h"
#include "engine/scene/animator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/mesh_graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

namespace cv {

// A null component gives 0, since casting a null pointer yields null. A new kind needs a probe
// line here besides its constant and KindOf entry in the header; without the probe its bit is
// never set, and a lookup that relies on the mask would pass the component over.
std::uint32_t ProbeComponentKinds(const Component* c) {
    std::uint32_t bits = 0;
    // Generic because each cast passes a different pointer type; only whether it is null matters.
    auto probe = [&](auto* typed, std::uint32_t bit) {
        if (typed != nullptr) bits |= bit;
    };
    // The bits do not exclude each other: an object gets the bit of every listed type it derives
    // from, so a subclass also carries its base's bit.
    probe(dynamic_cast<const RectTransform*>(c), kind::RectTransform);
    probe(dynamic_cast<const Canvas*>(c), kind::Canvas);
    probe(dynamic_cast<const CanvasGroup*>(c), kind::CanvasGroup);
    probe(dynamic_cast<const Graphic*>(c), kind::Graphic);
    probe(dynamic_cast<const Image*>(c), kind::Image);
    probe(dynamic_cast<const Text*>(c), kind::Text);
    probe(dynamic_cast<const MeshGraphic*>(c), kind::MeshGraphic);
    probe(dynamic_cast<const LayoutElement*>(c), kind::LayoutElement);
    probe(dynamic_cast<const HorizontalOrVerticalLayoutGroup*>(c), kind::LayoutGroup);
    probe(dynamic_cast<const ContentSizeFitter*>(c), kind::ContentSizeFitter);
    probe(dynamic_cast<const RectMask2D*>(c), kind::RectMask);
    probe(dynamic_cast<const ScrollRect*>(c), kind::ScrollRect);
    probe(dynamic_cast<const ParticleBurst*>(c), kind::ParticleBurst);
    probe(dynamic_cast<const SpriteRenderer*>(c), kind::SpriteRenderer);
    probe(dynamic_cast<const Animator*>(c), kind::Animator);
    probe(dynamic_cast<const WorldCollider*>(c), kind::WorldCollider);
    probe(dynamic_cast<const Camera*>(c), kind::Camera);
    // An interface may be inherited beside Component rather than through it; dynamic_cast can
    // still cross over to it by looking at the whole object.
    probe(dynamic_cast<const IPointerDownHandler*>(c), kind::PointerDown);
    probe(dynamic_cast<const IPointerUpHandler*>(c), kind::PointerUp);
    probe(dynamic_cast<const IPointerClickHandler*>(c), kind::PointerClick);
    probe(dynamic_cast<const IInitializePotentialDragHandler*>(c), kind::InitializePotentialDrag);
    probe(dynamic_cast<const IBeginDragHandler*>(c), kind::BeginDrag);
    probe(dynamic_cast<const IDragHandler*>(c), kind::Drag);
    probe(dynamic_cast<const IEndDragHandler*>(c), kind::EndDrag);
    probe(dynamic_cast<const IDropHandler*>(c), kind::Drop);
    probe(dynamic_cast<const IScrollHandler*>(c), kind::Scroll);
    probe(dynamic_cast<const IPinchHandler*>(c), kind::Pinch);
    return bits;
}

}  // namespace cv
