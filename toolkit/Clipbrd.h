#pragma once
// The system clipboard, plain text only.

#include <string>

class TClipboard {
public:
  std::string AsText() const;
  void SetAsText(const std::string& Value);
};

TClipboard* Clipboard();
