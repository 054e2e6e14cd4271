#pragma once
// Window-level keys: a key pressed in a form's window goes to the form
// before the focused control sees it.

#include <memory>

#include "toolkit/ShortCuts.h"

class QObject;
class QKeyEvent;

// A Qt key with its modifiers as our key code, scNone for a key we have no
// code for.
TShortCut QtShortCut(const QKeyEvent& Event);

// An application-wide filter; it stops filtering when freed.
std::unique_ptr<QObject> CreateQtShortCutFilter();
