// desktop/Component.cpp -- owner tree and free notification
#include "Component.h"

#include <algorithm>

#include "SysUtils.h"

// The new component goes to the end of the owner's list, so the owner's destructor frees it before
// anything made earlier; of the owner's state only the designing flag carries over.
TComponent::TComponent(TComponent* owner) {
    if (owner) {
        owner->InsertComponent(this);
        if (owner->IsDesigning()) FState |= csDesigning;
    }
}

TComponent::~TComponent() {
    FState |= csDestroying;
    // The list is copied and cleared first, so a Notification handler calling
    // RemoveFreeNotification on this one changes nothing mid-loop.
    auto notifies = FFreeNotifies;
    FFreeNotifies.clear();
    for (TComponent* c : notifies) {
        c->Notification(this, TOperation::opRemove);
        auto& theirs = c->FFreeNotifies;
        theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
    }
    // Each delete shrinks FComponents through the child's own RemoveComponent call, so the loop
    // ends.
    while (!FComponents.empty()) {
        TComponent* last = FComponents.back();
        delete last;   // its destructor removes it from FComponents
    }
    if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::SetName(const std::string& name) { FName = name; }

TComponent* TComponent::FindComponent(const std::string& name) const {
    // An empty name never matches, not even a component left unnamed.
    if (name.empty()) return nullptr;
    for (TComponent* c : FComponents)
        if (SameTextAscii(c->FName, name)) return c;
    return nullptr;
}

void TComponent::SetDesigning(bool value) {
    if (value) FState |= csDesigning; else FState &= ~csDesigning;
    for (TComponent* c : FComponents) c->SetDesigning(value);
}

void TComponent::Loaded() { FState &= ~(csLoading | csReading); }

void TComponent::FreeNotification(TComponent* component) {
    // The link is stored in both lists: whichever of the two is freed first tells the other.
    if (!component || component == this) return;
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component) == FFreeNotifies.end())
        FFreeNotifies.push_back(component);
    if (std::find(component->FFreeNotifies.begin(), component->FFreeNotifies.end(), this) == component->FFreeNotifies.end())
        component->FFreeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
    FFreeNotifies.erase(std::remove(FFreeNotifies.begin(), FFreeNotifies.end(), component), FFreeNotifies.end());
    if (component)
        component->FFreeNotifies.erase(std::remove(component->FFreeNotifies.begin(), component->FFreeNotifies.end(), this),
                                       component->FFreeNotifies.end());
}

void TComponent::Notification(TComponent* component, TOperation operation) {
    // The removal is passed down to every owned component but the one removed.
    if (operation == TOperation::opRemove)
        for (TComponent* c : FComponents) if (c != component) c->Notification(component, operation);
}

void TComponent::InsertComponent(TComponent* component) {
    component->FOwner = this;
    FComponents.push_back(component);
}

void TComponent::RemoveComponent(TComponent* component) {
    FComponents.erase(std::remove(FComponents.begin(), FComponents.end(), component), FComponents.end());
    component->FOwner = nullptr;
    // The owner hears of the removal itself, then forwards it to its remaining children.
    Notification(component, TOperation::opRemove);
}
