#include "platform/core/Template.h"

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace {

// The hidden scene of prototypes: always held, so nothing in it ever wakes or runs.
std::unique_ptr<Scene>& Holder() {
    static std::unique_ptr<Scene> holder;
    return holder;
}

// Rises each time the holder is freed, so templates drop prototypes that are gone.
unsigned& HolderEpoch() {
    static unsigned epoch = 1;
    return epoch;
}

}  // namespace

GameObject* Template::Prototype() const {
    if (!valid()) return nullptr;
    if (prototype_ && prototypeEpoch_ == HolderEpoch()) return prototype_;
    auto& holder = Holder();
    if (!holder) {
        holder = std::make_unique<Scene>("Prototypes");
        holder->building_ = true;
    }
    GameObject* root = holder->CreateObject(name_);
    Build(*root);
    root->SetActive(false);
    prototype_ = root;
    prototypeEpoch_ = HolderEpoch();
    return root;
}

void Template::FreePrototypes() {
    Holder().reset();
    ++HolderEpoch();
}
