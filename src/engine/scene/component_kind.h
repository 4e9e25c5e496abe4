#pragma once
// Bits naming the engine component types and handler interfaces a component is, worked out
// once when it is attached. A node keeps the union of its components' bits, so lookups of
// these types skip nodes that have none without asking the type system per component (the
// layout, hit tests and draw list ask every node many times a frame).
#include <cstdint>

namespace cv {

class Component;
class RectTransform;
class Canvas;
class CanvasGroup;
class Graphic;
class Image;
class Text;
class MeshGraphic;
class LayoutElement;
class HorizontalOrVerticalLayoutGroup;
class ContentSizeFitter;
class RectMask2D;
class ScrollRect;
class ParticleBurst;
class SpriteRenderer;
class Animator;
class WorldCollider;
class Camera;
class IPointerDownHandler;
class IPointerUpHandler;
class IPointerClickHandler;
class IInitializePotentialDragHandler;
class IBeginDragHandler;
class IDragHandler;
class IEndDragHandler;
class IDropHandler;
class IScrollHandler;
class IPinchHandler;

namespace kind {
constexpr std::uint32_t RectTransform = 1u << 0;
constexpr std::uint32_t Canvas = 1u << 1;
constexpr std::uint32_t CanvasGroup = 1u << 2;
constexpr std::uint32_t Graphic = 1u << 3;
constexpr std::uint32_t Image = 1u << 4;
constexpr std::uint32_t Text = 1u << 5;
constexpr std::uint32_t MeshGraphic = 1u << 6;
constexpr std::uint32_t LayoutElement = 1u << 7;
constexpr std::uint32_t LayoutGroup = 1u << 8;
constexpr std::uint32_t ContentSizeFitter = 1u << 9;
constexpr std::uint32_t RectMask = 1u << 10;
constexpr std::uint32_t ScrollRect = 1u << 11;
constexpr std::uint32_t ParticleBurst = 1u << 12;
constexpr std::uint32_t SpriteRenderer = 1u << 13;
constexpr std::uint32_t Animator = 1u << 14;
constexpr std::uint32_t WorldCollider = 1u << 15;
constexpr std::uint32_t Camera = 1u << 16;
constexpr std::uint32_t PointerDown = 1u << 17;
constexpr std::uint32_t PointerUp = 1u << 18;
constexpr std::uint32_t PointerClick = 1u << 19;
constexpr std::uint32_t InitializePotentialDrag = 1u << 20;
constexpr std::uint32_t BeginDrag = 1u << 21;
constexpr std::uint32_t Drag = 1u << 22;
constexpr std::uint32_t EndDrag = 1u << 23;
constexpr std::uint32_t Drop = 1u << 24;
constexpr std::uint32_t Scroll = 1u << 25;
constexpr std::uint32_t Pinch = 1u << 26;
}  // namespace kind

// The bit of a type (0 for types without one: looked up the slow way).
template <typename T>
struct KindOf {
    static constexpr std::uint32_t value = 0;
};
#define CV_COMPONENT_KIND(Type, Bit)                 \
    template <>                                      \
    struct KindOf<Type> {                            \
        static constexpr std::uint32_t value = Bit;  \
    };
CV_COMPONENT_KIND(RectTransform, kind::RectTransform)
CV_COMPONENT_KIND(Canvas, kind::Canvas)
CV_COMPONENT_KIND(CanvasGroup, kind::CanvasGroup)
CV_COMPONENT_KIND(Graphic, kind::Graphic)
CV_COMPONENT_KIND(Image, kind::Image)
CV_COMPONENT_KIND(Text, kind::Text)
CV_COMPONENT_KIND(MeshGraphic, kind::MeshGraphic)
CV_COMPONENT_KIND(LayoutElement, kind::LayoutElement)
CV_COMPONENT_KIND(HorizontalOrVerticalLayoutGroup, kind::LayoutGroup)
CV_COMPONENT_KIND(ContentSizeFitter, kind::ContentSizeFitter)
CV_COMPONENT_KIND(RectMask2D, kind::RectMask)
CV_COMPONENT_KIND(ScrollRect, kind::ScrollRect)
CV_COMPONENT_KIND(ParticleBurst, kind::ParticleBurst)
CV_COMPONENT_KIND(SpriteRenderer, kind::SpriteRenderer)
CV_COMPONENT_KIND(Animator, kind::Animator)
CV_COMPONENT_KIND(WorldCollider, kind::WorldCollider)
CV_COMPONENT_KIND(Camera, kind::Camera)
CV_COMPONENT_KIND(IPointerDownHandler, kind::PointerDown)
CV_COMPONENT_KIND(IPointerUpHandler, kind::PointerUp)
CV_COMPONENT_KIND(IPointerClickHandler, kind::PointerClick)
CV_COMPONENT_KIND(IInitializePotentialDragHandler, kind::InitializePotentialDrag)
CV_COMPONENT_KIND(IBeginDragHandler, kind::BeginDrag)
CV_COMPONENT_KIND(IDragHandler, kind::Drag)
CV_COMPONENT_KIND(IEndDragHandler, kind::EndDrag)
CV_COMPONENT_KIND(IDropHandler, kind::Drop)
CV_COMPONENT_KIND(IScrollHandler, kind::Scroll)
CV_COMPONENT_KIND(IPinchHandler, kind::Pinch)
#undef CV_COMPONENT_KIND

// Every bit the component's dynamic type has.
std::uint32_t ProbeComponentKinds(const Component* component);

}  // namespace cv
