// Reading a layout into a form: objects, properties, fields and handlers.
#include "toolkit/Layout.h"

#include <exception>
#include <set>
#include <utility>
#include <vector>

#include "toolkit/Controls.h"
#include "toolkit/Forms.h"
#include "toolkit/LayoutScanner.h"

namespace {

// Built by appending: g++ 12 at -O3 warns falsely (-Wrestrict) on
// "\"" + std::string(...).
std::string Quoted(std::string_view Name) {
  // Room for the name plus the two quote marks, so the appends below need no further allocation.
  std::string Text;
  Text.reserve(Name.size() + 2);
  Text += '"';
  Text += Name;
  Text += '"';
  return Text;
}

// Reads the layout with one token of lookahead: FToken is always the current, not yet consumed
// token. Each Read and Expect method starts on the first token of its construct and leaves FToken
// on the first token after it.
class TLayoutReader {
public:
  TLayoutReader(TCustomForm& Form, std::string_view Name, std::string_view Text,
                const TLayoutBindings& Bindings)
      : FForm(Form), FName(Name), FScanner(Text), FBindings(Bindings),
        FContext(Bindings.ClassName()) {}

  // Reads the layout; the form and what it creates are in the loading
  // state until the end, however the reading ends.
  void Read();

private:
  void ReadForm();
  void EndLoading();
  // Every fault ends here as an EReadError carrying the layout name and a line. Because it is
  // [[noreturn]], callers write "if (bad) Fail(...);" and go straight on, with no else.
  [[noreturn]] void Fail(int Line, const std::string& Message) const {
    throw EReadError("Layout " + Quoted(FName) + ", line " + std::to_string(Line) + ": " + Message);
  }
  void Next();
  // Text[0] is read only once the kind is known to be a symbol.
  bool IsSymbol(char Symbol) const { return FToken.Kind == tkSymbol && FToken.Text[0] == Symbol; }
  bool IsKeyword(std::string_view Word) const {
    return FToken.Kind == tkIdent && FToken.Text == Word;
  }
  void ExpectSymbol(char Symbol);
  std::string ExpectIdent(const char* What);

  void ReadBody(TComponent& Instance, const TClassInfo& Class, const std::string& ObjectName);
  void ReadChild(TComponent& Enclosing);
  void ReadProperty(TComponent& Instance, const TClassInfo& Class, const std::string& ObjectName);
  std::pair<TPersistent*, const TPropertyInfo*> FindProperty(TPersistent& Instance,
                                                             const TClassInfo& Class,
                                                             const std::string& Path, int Line,
                                                             const std::string& ObjectName) const;
  TLayoutValue ReadValue();
  std::string ReadString();

  TCustomForm& FForm;
  std::string FName;
  TScanner FScanner;
  // Held by reference: the reader lives only for one ReadLayout call, inside the caller's lifetime
  // of Bindings.
  const TLayoutBindings& FBindings;
  TToken FToken;
  // What is being read, for faults that the scanner finds.
  std::string FContext;
  // Names of the child objects read so far. They are used to reject a repeated name and, at the
  // end, to check that every bound field met its object. The form's own name is not entered here.
  std::set<std::string, std::less<>> FObjectNames;
  // What the layout created, in order.
  std::vector<TComponent*> FCreated;
};

void TLayoutReader::Next() {
  try {
    FToken = FScanner.Next();
  } catch (const TScanError& Error) {
    // Scanner faults carry only a line and a message, so the current context is appended, e.g.
    // "... in "Caption"" while a property value is being read.
    Fail(Error.Line, Error.Message + " in " + Quoted(FContext));
  }
}

void TLayoutReader::ExpectSymbol(char Symbol) {
  if (!IsSymbol(Symbol))
    Fail(FToken.Line, Quoted(std::string(1, Symbol)) + " expected in " + Quoted(FContext));
  Next();
}

std::string TLayoutReader::ExpectIdent(const char* What) {
  if (FToken.Kind != tkIdent)
    Fail(FToken.Line, std::string(What) + " expected in " + Quoted(FContext));
  std::string Text = FToken.Text;
  Next();
  return Text;
}

// BeginLoading comes before any object is read. EndLoading runs on both the failure path and the
// success path, so every object created so far gets Loaded even when reading stops midway; the
// original exception is then rethrown unchanged.
void TLayoutReader::Read() {
  FForm.BeginLoading();
  try {
    ReadForm();
  } catch (...) {
    EndLoading();
    throw;
  }
  EndLoading();
}

void TLayoutReader::EndLoading() {
  // Components get Loaded in creation order, and the form gets it last.
  for (TComponent* Component : FCreated)
    Component->Loaded();
  FForm.Loaded();
}

void TLayoutReader::ReadForm() {
  // Fetches the first token; FToken holds nothing useful before this call.
  Next();
  if (!IsKeyword("object"))
    Fail(FToken.Line, "\"object\" expected");
  Next();
  const std::string FormName = ExpectIdent("form name");
  FContext = FormName;
  ExpectSymbol(':');
  // The line is taken before ExpectIdent advances, so a wrong class name is reported on its own
  // line rather than the next token's.
  const int ClassLine = FToken.Line;
  const std::string ClassName = ExpectIdent("class name");
  if (ClassName != FBindings.ClassName())
    Fail(ClassLine, "class " + Quoted(ClassName) + " is not " + Quoted(FBindings.ClassName()));
  // A form class of the program's own has the properties of every form.
  const TClassInfo* Class = ClassOf(FForm);
  // Falls back to the registered TForm properties when the form's own type has no class of its
  // own.
  if (!Class)
    Class = FindClass("TForm");
  if (!Class)
    Fail(ClassLine, "class \"TForm\" is not registered");
  FForm.SetName(FormName);
  ReadBody(FForm, *Class, FormName);
  // After the top object's "end", only the end of the text may follow.
  if (FToken.Kind != tkEnd)
    Fail(FToken.Line, "text after the end of " + Quoted(FormName));
  // Checked only once the whole layout has been read, so a field whose object is missing is
  // reported at the end-of-text line.
  for (const auto& Field : FBindings.Fields())
    if (!FObjectNames.contains(Field.first))
      Fail(FToken.Line, "field " + Quoted(Field.first) + " is not in the layout");
}

void TLayoutReader::ReadBody(TComponent& Instance, const TClassInfo& Class,
                             const std::string& ObjectName) {
  for (;;) {
    // Reset on each turn because a child or a property just read has replaced FContext.
    FContext = ObjectName;
    if (FToken.Kind == tkEnd)
      Fail(FToken.Line, "\"end\" expected for " + Quoted(ObjectName));
    if (IsKeyword("end")) {
      Next();
      return;
    }
    if (IsKeyword("object"))
      ReadChild(Instance);
    else
      ReadProperty(Instance, Class, ObjectName);
  }
}

void TLayoutReader::ReadChild(TComponent& Enclosing) {
  Next();
  // The line of the object's name, used by every later fault about this object.
  const int Line = FToken.Line;
  const std::string Name = ExpectIdent("object name");
  FContext = Name;
  ExpectSymbol(':');
  const int ClassLine = FToken.Line;
  const std::string ClassName = ExpectIdent("class name");
  const TClassInfo* Class = FindClass(ClassName);
  if (!Class)
    Fail(ClassLine, "unknown class " + Quoted(ClassName));
  if (!Class->Factory())
    Fail(ClassLine, "class " + Quoted(ClassName) + " cannot be created by a layout");
  // Duplicates are rejected before the factory runs, so a repeated name creates nothing.
  if (!FObjectNames.insert(Name).second)
    Fail(Line, "duplicate name " + Quoted(Name));
  const auto Field = FBindings.Fields().find(Name);
  if (Field == FBindings.Fields().end())
    Fail(Line, "no field for " + Quoted(Name));

  // Owned by the form, which frees it with itself should reading fail later.
  // A component may refuse its owner: its message goes on with our place.
  TComponent* Component = nullptr;
  try {
    // The owner is always the form, however deep the object is nested; nesting affects only the
    // parent.
    Component = Class->Factory()(&FForm);
  } catch (const std::exception& Error) {
    Fail(Line, "cannot create " + Quoted(Name) + ": " + Error.what());
  }
  // Loading starts and the component is recorded straight after creation, so EndLoading reaches it
  // even if naming, parenting or its body fails later.
  Component->BeginLoading();
  FCreated.push_back(Component);
  Component->SetName(Name);
  // Only controls get a parent, so a TTimer gets none. Inside a control that is not windowed, such
  // as a TLabel, the child is parented to the form instead.
  if (auto* Control = dynamic_cast<TControl*>(Component)) {
    auto* Parent = dynamic_cast<TWinControl*>(&Enclosing);
    Control->SetParent(Parent ? Parent : &FForm);
  }
  // The field setter dynamic_casts the component and returns false when it is not of the field's
  // type.
  if (!Field->second(Component))
    Fail(Line, "field " + Quoted(Name) + " does not take a " + Quoted(ClassName));
  ReadBody(*Component, *Class, Name);
}

// "Font.Height": a property of the settings object that "Font" leads to.
// A class may also register a dotted name whole ("Lines.Strings").
std::pair<TPersistent*, const TPropertyInfo*>
TLayoutReader::FindProperty(TPersistent& Instance, const TClassInfo& Class, const std::string& Path,
                            int Line, const std::string& ObjectName) const {
  // Example "Font.Height" on TControl. The whole name is not registered, so Dot=4 and the head
  // "Font" leads to the control's font; ClassOf gives TFont, Rest becomes "Height", and the next
  // turn finds it. "Lines.Strings" is found whole on the first turn.
  TPersistent* Target = &Instance;
  const TClassInfo* Info = &Class;
  std::string_view Rest = Path;
  for (;;) {
    if (const TPropertyInfo* Property = Info->FindProperty(Rest))
      return {Target, Property};
    const std::size_t Dot = Rest.find('.');
    const TPropertyInfo* Head =
        Dot == std::string_view::npos ? nullptr : Info->FindProperty(Rest.substr(0, Dot));
    // Target becomes null when there is no dot, the head is unknown, or the head has no settings
    // object to lead to. Each of these ends in the Fail below.
    Target = Head && Head->Object ? Head->Object(*Target) : nullptr;
    Info = Target ? ClassOf(*Target) : nullptr;
    if (!Info)
      Fail(Line, "unknown property " + Quoted(Path) + " in " + Quoted(ObjectName));
    // Reached only with a dot found, since a missing dot has already failed above.
    Rest = Rest.substr(Dot + 1);
  }
}

void TLayoutReader::ReadProperty(TComponent& Instance, const TClassInfo& Class,
                                 const std::string& ObjectName) {
  const int Line = FToken.Line;
  if (FToken.Kind != tkIdent)
    Fail(Line, "property name expected in " + Quoted(ObjectName));
  const std::string Name = FToken.Text;
  // The property is resolved before "=" is read, so an unknown name is reported before its value
  // is parsed.
  const auto [Target, Property] = FindProperty(Instance, Class, Name, Line, ObjectName);
  FContext = Name;
  Next();
  ExpectSymbol('=');
  const TLayoutValue Value = ReadValue();

  // Events are checked first, then setters. A property that only leads to a settings object, such
  // as "Font = x", falls to the last branch.
  if (Property->Event) {
    if (Value.Kind != TLayoutValue::vkIdent)
      Fail(Line, "handler name expected for " + Quoted(Name));
    const auto Handler = FBindings.Handlers().find(Value.Text);
    if (Handler == FBindings.Handlers().end())
      Fail(Line, "unknown handler " + Quoted(Value.Text));
    try {
      // Exceptions the event raises, such as a handler of the wrong kind, are rethrown with the
      // handler and property names.
      Property->Event(*Target, Handler->second);
    } catch (const std::exception& Error) {
      Fail(Line, "handler " + Quoted(Value.Text) + " for " + Quoted(Name) + ": " + Error.what());
    }
  } else if (Property->Set) {
    // Setters raise their own exceptions too (an image list's size).
    try {
      // Converters raise EReadError for a wrong kind or an out-of-range value; the message is kept
      // after "bad value for".
      Property->Set(*Target, Value);
    } catch (const std::exception& Error) {
      Fail(Line, "bad value for " + Quoted(Name) + ": " + Error.what());
    }
  } else {
    Fail(Line, Quoted(Name) + " takes no value");
  }
}

TLayoutValue TLayoutReader::ReadValue() {
  TLayoutValue Value;
  switch (FToken.Kind) {
  case tkInteger:
    Value.Kind = TLayoutValue::vkInteger;
    Value.Integer = FToken.Integer;
    Next();
    return Value;
  case tkIdent:
    Value.Kind = TLayoutValue::vkIdent;
    Value.Text = FToken.Text;
    Next();
    return Value;
  case tkString:
    Value.Kind = TLayoutValue::vkString;
    Value.Text = ReadString();
    return Value;
  case tkBinary:
    Value.Kind = TLayoutValue::vkBinary;
    // Moved rather than copied, because Next replaces FToken straight away.
    Value.Bytes = std::move(FToken.Bytes);
    Next();
    return Value;
  default:
    break;
  }
  if (IsSymbol('[')) {
    Value.Kind = TLayoutValue::vkSet;
    Next();
    // "[]" gives an empty set. "[a b]" fails at the missing comma, and "[,a]" fails as a missing
    // set member.
    while (!IsSymbol(']')) {
      if (!Value.Items.empty())
        ExpectSymbol(',');
      Value.Items.push_back(ExpectIdent("set member"));
    }
    Next();
  } else if (IsSymbol('(')) {
    Value.Kind = TLayoutValue::vkList;
    Next();
    // List strings need no separator: "('a' 'b')" gives two items, and "('a' + 'b')" gives one
    // item, "ab".
    while (!IsSymbol(')')) {
      if (FToken.Kind != tkString)
        Fail(FToken.Line, "string or \")\" expected in " + Quoted(FContext));
      Value.Items.push_back(ReadString());
    }
    Next();
  } else {
    Fail(FToken.Line, "value expected for " + Quoted(FContext));
  }
  return Value;
}

// A string, continued by "+" and further strings.
std::string TLayoutReader::ReadString() {
  // Example: 'ab' + 'cd' gives "abcd". After the loop, FToken is the first token that is not a
  // "+".
  std::string Text = FToken.Text;
  Next();
  while (IsSymbol('+')) {
    Next();
    if (FToken.Kind != tkString)
      Fail(FToken.Line, "string expected after \"+\" in " + Quoted(FContext));
    Text += FToken.Text;
    Next();
  }
  return Text;
}

} // namespace

void ReadLayout(TCustomForm& Form, std::string_view LayoutName, std::string_view LayoutText,
                const TLayoutBindings& Bindings) {
  // The reader is a temporary, so names, created objects and context never carry over to another
  // layout.
  TLayoutReader(Form, LayoutName, LayoutText, Bindings).Read();
}
