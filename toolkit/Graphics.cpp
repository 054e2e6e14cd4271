/*
 * TFont's setters raise OnChange only when the new value differs from the old one, so setting a
 * font to its current value causes no repaint. Assign copies all five fields and raises OnChange
 * once, or not at all when the fonts already compare equal.
 */
#include "toolkit/Graphics.h"

void TFont::Changed() {
  if (OnChange) {
    OnChange();
  }
}

void TFont::SetName(std::string Value) {
  if (FName != Value) {
    FName = std::move(Value);
    Changed();
  }
}

void TFont::SetHeight(int Value) {
  if (FHeight != Value) {
    FHeight = Value;
    Changed();
  }
}

void TFont::SetStyle(TFontStyles Value) {
  if (FStyle != Value) {
    FStyle = std::move(Value);
    Changed();
  }
}

void TFont::SetColor(TColor Value) {
  if (FColor != Value) {
    FColor = Value;
    Changed();
  }
}

void TFont::SetCharset(TFontCharset Value) {
  if (FCharset != Value) {
    FCharset = Value;
    Changed();
  }
}

void TFont::Assign(const TFont& Source) {
  if (*this == Source) {
    return;
  }
  FName = Source.FName;
  FHeight = Source.FHeight;
  FStyle = Source.FStyle;
  FColor = Source.FColor;
  FCharset = Source.FCharset;
  Changed();
}

// OnChange is not compared, so two fonts with the same description but different listeners are
// equal.
bool TFont::operator==(const TFont& Other) const {
  return FName == Other.FName && FHeight == Other.FHeight && FStyle == Other.FStyle &&
         FColor == Other.FColor && FCharset == Other.FCharset;
}
