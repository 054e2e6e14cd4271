/*
 * Keeps an ownership tree of components: each owner lists what it owns, announces every insertion
 * and removal to all of them, and deletes them when it is destroyed. SafeDispatch hands any
 * exception from an event action to the application's handler.
 */
#include "toolkit/Classes.h"

#include <algorithm>

#include "toolkit/Forms.h"

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner != nullptr) {
    AOwner->InsertComponent(this);
  }
}

TComponent::~TComponent() {
  // Set first, so the state shows while the owned components are removed and deleted.
  FComponentState.insert(csDestroying);
  DestroyComponents();
  if (FOwner != nullptr) {
    FOwner->RemoveComponent(this);
  }
}

TComponent* TComponent::FindComponent(std::string_view AName) const {
  for (TComponent* Component : FComponents) {
    // An empty name never matches, not even an unnamed component.
    if (!AName.empty() && Component->Name() == AName) {
      return Component;
    }
  }
  return nullptr;
}

void TComponent::SetDesigning(bool Value) {
  SetState(csDesigning, Value);
  for (TComponent* Component : FComponents) {
    Component->SetDesigning(Value);
  }
}

void TComponent::SetState(TComponentStateValue Value, bool On) {
  if (On) {
    FComponentState.insert(Value);
  } else {
    FComponentState.erase(Value);
  }
}

void TComponent::InsertComponent(TComponent* AComponent) {
  // Moving a component takes it out of its old owner first, so it is listed under one owner only.
  if (AComponent->FOwner != nullptr) {
    AComponent->FOwner->RemoveComponent(AComponent);
  }
  FComponents.push_back(AComponent);
  AComponent->FOwner = this;
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  auto It = std::find(FComponents.begin(), FComponents.end(), AComponent);
  if (It == FComponents.end()) {
    return;
  }
  // Announced while the component is still listed, as every owned
  // component (the removed one included) hears of it.
  Notification(AComponent, opRemove);
  // Searched again because a notification handler may have changed the list and invalidated It.
  It = std::find(FComponents.begin(), FComponents.end(), AComponent);
  if (It != FComponents.end()) {
    FComponents.erase(It);
    AComponent->FOwner = nullptr;
  }
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  // A handler may free components: walk a copy and skip the ones gone.
  const std::vector<TComponent*> Snapshot = FComponents;
  for (TComponent* Component : Snapshot) {
    if (std::find(FComponents.begin(), FComponents.end(), Component) != FComponents.end()) {
      Component->Notification(AComponent, Operation);
    }
  }
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    // Taking from the back frees the most recently inserted first; RemoveComponent clears its
    // owner, so its destructor does not remove it again.
    TComponent* Last = FComponents.back();
    RemoveComponent(Last);
    delete Last;
  }
}

void SafeDispatch(const std::function<void()>& Action) noexcept {
  try {
    Action();
  } catch (...) {
    // With no Application, the exception is swallowed.
    if (Application != nullptr) {
      Application->HandleException(std::current_exception());
    }
  }
}
