#pragma once
// The system clipboard, plain text only.

#include <string>

class TClipboard {
public:
  std::string AsText() const;
  void SetAsText(std::string Value);
};

TClipboard* Clipboard();
