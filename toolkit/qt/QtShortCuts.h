#pragma once
// Window-level keys: a key pressed in a form's window goes to the form
// before the focused control sees it.

#include <memory>

class QObject;

// An application-wide filter; it stops filtering when freed.
std::unique_ptr<QObject> CreateQtShortCutFilter();
