#pragma once
// What a text view can undo and redo, whatever its string type: each edit
// as the text it removed and the text it put in at a position. Characters
// typed one after another are undone together, until the run is ended.

#include <utility>
#include <vector>

template <class TString> class TEditHistory {
public:
  using TPos = decltype(std::declval<const TString&>().size());

  bool CanUndo() const { return !FUndo.empty(); }
  bool CanRedo() const { return !FRedo.empty(); }

  // Records that Removed at Pos gave way to Inserted. A typed insertion
  // that goes on where the typed step before it ended joins that step.
  void Record(TPos Pos, TString Removed, TString Inserted, bool Typing) {
    if (Typing && FTyping && Removed.size() == 0 && !FUndo.empty() &&
        FUndo.back().Removed.size() == 0 &&
        FUndo.back().Pos + FUndo.back().Inserted.size() == Pos) {
      FUndo.back().Inserted += Inserted;
    } else {
      FUndo.push_back({Pos, std::move(Removed), std::move(Inserted)});
    }
    FRedo.clear();
    FTyping = Typing;
  }

  // Take back or redo the latest step through Apply(From, To, Chars), which
  // puts Chars in place of From..To.
  template <class TApply> void Undo(TApply&& Apply) { Move(FUndo, FRedo, true, Apply); }
  template <class TApply> void Redo(TApply&& Apply) { Move(FRedo, FUndo, false, Apply); }

  // The next typed character starts a step of its own.
  void EndTyping() { FTyping = false; }
  void Clear() {
    FUndo.clear();
    FRedo.clear();
    FTyping = false;
  }

private:
  struct TStep {
    TPos Pos;
    TString Removed;
    TString Inserted;
  };

  template <class TApply>
  void Move(std::vector<TStep>& From, std::vector<TStep>& To, bool Back, TApply& Apply) {
    if (From.empty()) {
      return;
    }
    TStep Step = std::move(From.back());
    From.pop_back();
    const TString& Now = Back ? Step.Inserted : Step.Removed;
    Apply(Step.Pos, Step.Pos + Now.size(), Back ? Step.Removed : Step.Inserted);
    To.push_back(std::move(Step));
    FTyping = false;
  }

  std::vector<TStep> FUndo;
  std::vector<TStep> FRedo;
  bool FTyping = false;
};
