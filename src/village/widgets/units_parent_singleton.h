#pragma once
// The holder that spawned cats are created under. Its instance is the last one that woke.
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"

namespace cv {

class UnitsParentSingleton : public Component {
  public:
    static UnitsParentSingleton* Instance() { return instance.Get(); }

  protected:
    void Awake() override { instance = Ref<UnitsParentSingleton>(this); }
    void OnDestroy() override {
        if (instance.Get() == this) instance.Reset();
    }

  private:
    static inline Ref<UnitsParentSingleton> instance;
};

}  // namespace cv
