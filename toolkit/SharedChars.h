#pragma once
// Characters shared by every copy until one of them is changed, for a view
// whose platform has no shared string: a copy handed to another thread
// (the text a request reads) costs nothing, however long the text.

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "toolkit/TextEditor.h"

class TSharedChars {
public:
  TSharedChars() = default;
  // Takes the characters; implicit, as the editor makes its texts from
  // strings of characters.
  TSharedChars(std::u16string Chars) : FChars(std::make_shared<std::u16string>(std::move(Chars))) {}

  std::size_t size() const { return View().size(); }
  TSharedChars& operator+=(const TSharedChars& More) {
    Own().append(More.View());
    return *this;
  }

  std::u16string_view View() const {
    return FChars ? std::u16string_view(*FChars) : std::u16string_view();
  }
  // The characters to change: copied first while another copy shares them.
  // Only the thread that owns this copy changes it, so a count of one is
  // final.
  std::u16string& Own() {
    if (!FChars) {
      FChars = std::make_shared<std::u16string>();
    } else if (FChars.use_count() > 1) {
      FChars = std::make_shared<std::u16string>(*FChars);
    }
    return *FChars;
  }

private:
  std::shared_ptr<std::u16string> FChars;
};

template <> struct TTextTraits<TSharedChars> : TStdBytesTraits {
  static std::u16string_view View(const TSharedChars& S) { return S.View(); }
  static TSharedChars Make(std::u16string_view Chars) { return std::u16string(Chars); }
  static void Replace(TSharedChars& S, std::size_t From, std::size_t Count,
                      const TSharedChars& With) {
    S.Own().replace(From, Count, With.View());
  }
  static TSharedChars Uninitialized(std::size_t Size) { return std::u16string(Size, u'\0'); }
  static char16_t* Data(TSharedChars& S) { return S.Own().data(); }
  static void Truncate(TSharedChars& S, std::size_t Size) { S.Own().resize(Size); }
};
