#pragma once
// Fonts, brushes and pens.

#include <functional>
#include <string>

#include "toolkit/Classes.h"
#include "toolkit/Types.h"

// A font description. Height is in pixels: negative gives the character
// height without internal leading (the em size), positive the cell height.
class TFont : public TPersistent {
public:
  const std::string& Name() const { return FName; }
  void SetName(std::string Value);
  int Height() const { return FHeight; }
  void SetHeight(int Value);
  const TFontStyles& Style() const { return FStyle; }
  void SetStyle(TFontStyles Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TFontCharset Charset() const { return FCharset; }
  void SetCharset(TFontCharset Value);

  void Assign(const TFont& Source);
  bool operator==(const TFont& Other) const;

  // Called after every change; the control that owns the font repaints.
  std::function<void()> OnChange;

private:
  void Changed();

  std::string FName = "MS Sans Serif";
  int FHeight = -11;
  TFontStyles FStyle;
  TColor FColor = clWindowText;
  TFontCharset FCharset = DEFAULT_CHARSET;
};

class TBrush : public TPersistent {
public:
  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }

private:
  TColor FColor = clWhite;
};

class TPen : public TPersistent {
public:
  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }

private:
  TColor FColor = clBlack;
};
