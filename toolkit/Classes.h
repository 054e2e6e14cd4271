#pragma once
// Objects, persistent settings groups, owned components and event slots.

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/Types.h"

class TObject {
public:
  virtual ~TObject() = default;
};

// A settings group or other object whose properties a layout can set.
class TPersistent : public TObject {};

// An event slot holds at most one handler: a routine bound to its object.
// Copying a slot reads it, assigning replaces it, assigning nullptr clears it.
using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;

// Binds a member routine to its object, as an event handler.
template <class T, class R, class... A> auto Bind(T* Object, R (T::*Routine)(A...)) {
  return [Object, Routine](A... Args) { (Object->*Routine)(Args...); };
}

enum TOperation { opInsert, opRemove };
enum TComponentStateValue { csLoading, csDesigning, csDestroying };
using TComponentState = std::set<TComponentStateValue>;

// A component belongs to at most one owner, which frees it with itself (the
// last created first). Every insertion into or removal from an owner is
// announced to all of the owner's components through Notification.
class TComponent : public TPersistent {
public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return FOwner; }
  const std::string& Name() const { return FName; }
  void SetName(std::string Value) { FName = std::move(Value); }

  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int Index) const { return FComponents.at(Index); }
  TComponent* FindComponent(std::string_view AName) const;

  const TComponentState& ComponentState() const { return FComponentState; }
  // The designing state: the component sits on a form in a form designer.
  void SetDesigning(bool Value);
  // The loading state, while a layout gives the component its properties:
  // work that a later property would make again waits for Loaded, which
  // ends the state once the layout is read.
  void BeginLoading() { SetState(csLoading, true); }
  virtual void Loaded() { SetState(csLoading, false); }

  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);

  // Receives every insertion into and removal from this component's owner
  // (and, on an owner, from itself); the base passes it on to the owned
  // components. During a removal the removed component may already be partly
  // destroyed: receivers compare the pointer and never call through it.
  virtual void Notification(TComponent* AComponent, TOperation Operation);

protected:
  // Frees the owned components, the last created first.
  void DestroyComponents();
  void SetState(TComponentStateValue Value, bool On);

private:
  TComponent* FOwner = nullptr;
  std::string FName;
  std::vector<TComponent*> FComponents;
  TComponentState FComponentState;
};

// Calls Action and hands any exception that escapes it to the application's
// exception handler. Every event dispatch from the windowing system goes
// through here, so no exception ever crosses the backend's event loop.
void SafeDispatch(const std::function<void()>& Action) noexcept;
