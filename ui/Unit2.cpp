/*
 * Builds the About window by reading its layout text under the name Unit2 and binding seven named
 * controls to the TForm2 fields, with no event handlers.
 */
#include "ui/Unit2.h"

#include <string_view>

#include "toolkit/Layout.h"

extern const std::string_view Unit2Layout;

TForm2* Form2 = nullptr;

// Uses the built-in Unit2Layout text.
TForm2::TForm2(TComponent* AOwner) : TForm2(AOwner, Unit2Layout) {}

TForm2::TForm2(TComponent* AOwner, std::string_view LayoutText) : TForm(AOwner) {
  ReadLayout(*this, "Unit2", LayoutText,
             TLayoutBindings("TForm2")
                 .Field("Memo2", Memo2)
                 .Field("Memo3", Memo3)
                 .Field("Bevel2", Bevel2)
                 .Field("Label2", Label2)
                 .Field("Bevel1", Bevel1)
                 .Field("Label1", Label1)
                 .Field("Memo4", Memo4));
}
