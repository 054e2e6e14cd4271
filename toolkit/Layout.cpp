// Reading layouts: the class registry, the scanner that cuts the layout text
// into tokens, and the reader that builds a form from them.
#include "toolkit/Layout.h"

#include <memory>
#include <set>
#include <typeindex>
#include <utility>

#include "toolkit/Controls.h"
#include "toolkit/Forms.h"
#include "toolkit/TextCodec.h"

TClassInfo& TClassInfo::Property(const std::string& Name, TPropertyInfo Info) {
  FProperties[Name] = std::move(Info);
  return *this;
}

const TPropertyInfo* TClassInfo::FindProperty(std::string_view Name) const {
  for (const TClassInfo* Class = this; Class; Class = Class->FParent) {
    const auto It = Class->FProperties.find(Name);
    if (It != Class->FProperties.end())
      return &It->second;
  }
  return nullptr;
}

namespace {

struct TRegistry {
  std::map<std::string, std::unique_ptr<TClassInfo>, std::less<>> Classes;
  std::map<std::type_index, const TClassInfo*> Types;
};

TRegistry& Registry() {
  static TRegistry Instance;
  return Instance;
}

} // namespace

TClassInfo& RegisterClass(TClassInfo Info) {
  std::unique_ptr<TClassInfo>& Slot = Registry().Classes[Info.Name()];
  // A class registered again is replaced in place: derived classes keep
  // pointing at it.
  if (Slot)
    *Slot = std::move(Info);
  else
    Slot = std::make_unique<TClassInfo>(std::move(Info));
  return *Slot;
}

const TClassInfo* FindClass(std::string_view Name) {
  const auto& Classes = Registry().Classes;
  const auto It = Classes.find(Name);
  return It == Classes.end() ? nullptr : It->second.get();
}

const TClassInfo* ClassOf(const TPersistent& Instance) {
  const auto& Types = Registry().Types;
  const auto It = Types.find(std::type_index(typeid(Instance)));
  return It == Types.end() ? nullptr : It->second;
}

void RegisterType(const std::type_info& Type, const TClassInfo& Info) {
  Registry().Types[std::type_index(Type)] = &Info;
}

namespace {

enum TTokenKind { tkEnd, tkIdent, tkInteger, tkString, tkBinary, tkSymbol };

struct TToken {
  TTokenKind Kind = tkEnd;
  int Line = 1;
  std::string Text; // identifier, string bytes or symbol
  long long Integer = 0;
  std::vector<std::uint8_t> Bytes;
};

// A fault in the text itself; the reader adds where it was reading.
struct TScanError {
  int Line;
  std::string Message;
};

bool IsLetter(char C) {
  return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || C == '_';
}
bool IsDigit(char C) {
  return C >= '0' && C <= '9';
}

int DigitValue(char C, int Base) {
  int Value = -1;
  if (IsDigit(C))
    Value = C - '0';
  else if (C >= 'a' && C <= 'f')
    Value = C - 'a' + 10;
  else if (C >= 'A' && C <= 'F')
    Value = C - 'A' + 10;
  return Value < Base ? Value : -1;
}

class TScanner {
public:
  explicit TScanner(std::string_view Text) : FText(Text) {
    if (FText.starts_with("\xEF\xBB\xBF"))
      FPos = 3;
  }

  TToken Next();

private:
  bool AtEnd() const { return FPos >= FText.size(); }
  char Peek(std::size_t Ahead = 0) const {
    return FPos + Ahead < FText.size() ? FText[FPos + Ahead] : '\0';
  }
  void SkipBlanks();
  long long ReadNumber(long long Limit);
  void ReadInteger(TToken& Token);
  void ReadString(TToken& Token);
  void ReadBinary(TToken& Token);
  char32_t ReadUtf8();
  [[noreturn]] void Fail(const std::string& Message) const { throw TScanError{FLine, Message}; }

  std::string_view FText;
  std::size_t FPos = 0;
  int FLine = 1;
  int FLastLine = 1;
};

TToken TScanner::Next() {
  SkipBlanks();
  TToken Token;
  Token.Line = FLine;
  if (AtEnd()) {
    // The end of the text is reported where its last token stood.
    Token.Line = FLastLine;
    return Token;
  }
  const char C = Peek();
  if (IsLetter(C)) {
    Token.Kind = tkIdent;
    const std::size_t Start = FPos;
    while (IsLetter(Peek()) || IsDigit(Peek()) || Peek() == '.')
      ++FPos;
    Token.Text = FText.substr(Start, FPos - Start);
  } else if (IsDigit(C) || C == '$' || (C == '-' && (IsDigit(Peek(1)) || Peek(1) == '$'))) {
    ReadInteger(Token);
  } else if (C == '\'' || C == '#') {
    ReadString(Token);
  } else if (C == '{') {
    ReadBinary(Token);
  } else if (std::string_view(":=[](),+").find(C) != std::string_view::npos) {
    Token.Kind = tkSymbol;
    Token.Text = C;
    ++FPos;
  } else {
    Fail(C > ' ' && C < 0x7F
             ? "unexpected \"" + std::string(1, C) + "\""
             : "unexpected character #" + std::to_string(static_cast<unsigned char>(C)));
  }
  FLastLine = FLine;
  return Token;
}

void TScanner::SkipBlanks() {
  while (!AtEnd()) {
    const char C = Peek();
    if (C == '\n') {
      ++FLine;
      ++FPos;
    } else if (C == ' ' || C == '\t' || C == '\r') {
      ++FPos;
    } else if (C == '/' && Peek(1) == '/') {
      while (!AtEnd() && Peek() != '\n')
        ++FPos;
    } else {
      break;
    }
  }
}

// Decimal digits, or hexadecimal ones after '$'.
long long TScanner::ReadNumber(long long Limit) {
  int Base = 10;
  if (Peek() == '$') {
    Base = 16;
    ++FPos;
  }
  long long Value = 0;
  std::size_t Digits = 0;
  for (int Digit; (Digit = DigitValue(Peek(), Base)) >= 0; ++FPos, ++Digits) {
    Value = Value * Base + Digit;
    if (Value > Limit)
      Fail("number too large");
  }
  if (Digits == 0 || IsLetter(Peek()) || IsDigit(Peek()))
    Fail("bad number");
  return Value;
}

void TScanner::ReadInteger(TToken& Token) {
  Token.Kind = tkInteger;
  const bool Negative = Peek() == '-';
  if (Negative)
    ++FPos;
  Token.Integer = ReadNumber(0xFFFFFFFFLL);
  if (Negative)
    Token.Integer = -Token.Integer;
}

// Quoted runs and #nn character codes written without blanks between them
// make one string.
void TScanner::ReadString(TToken& Token) {
  Token.Kind = tkString;
  std::u16string Chars;
  const auto Append = [&Chars](char32_t Code) {
    if (Code <= 0xFFFF) {
      Chars += static_cast<char16_t>(Code);
    } else {
      Code -= 0x10000;
      Chars += static_cast<char16_t>(0xD800 + (Code >> 10));
      Chars += static_cast<char16_t>(0xDC00 + (Code & 0x3FF));
    }
  };
  for (;;) {
    if (Peek() == '\'') {
      ++FPos;
      for (;;) {
        if (AtEnd() || Peek() == '\n' || Peek() == '\r')
          Fail("unterminated string");
        if (Peek() == '\'') {
          ++FPos;
          if (Peek() != '\'')
            break;
        }
        Append(ReadUtf8());
      }
    } else if (Peek() == '#') {
      ++FPos;
      Append(static_cast<char32_t>(ReadNumber(0x10FFFF)));
    } else {
      break;
    }
  }
  Token.Text = CharsToText(Chars);
}

char32_t TScanner::ReadUtf8() {
  const auto Lead = static_cast<unsigned char>(FText[FPos++]);
  if (Lead < 0x80)
    return Lead;
  const int More = Lead >= 0xF0 ? 3 : Lead >= 0xE0 ? 2 : Lead >= 0xC0 ? 1 : 0;
  if (More == 0 || Lead > 0xF4)
    Fail("invalid UTF-8");
  char32_t Code = Lead & (0x3F >> More);
  for (int Index = 0; Index < More; ++Index, ++FPos) {
    const auto Byte = static_cast<unsigned char>(Peek());
    if ((Byte & 0xC0) != 0x80)
      Fail("invalid UTF-8");
    Code = (Code << 6) | (Byte & 0x3F);
  }
  // The shortest form only, and no surrogates.
  static constexpr char32_t Least[] = {0, 0x80, 0x800, 0x10000};
  if (Code < Least[More] || Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF))
    Fail("invalid UTF-8");
  return Code;
}

void TScanner::ReadBinary(TToken& Token) {
  Token.Kind = tkBinary;
  const int StartLine = FLine;
  ++FPos;
  int High = -1;
  for (;;) {
    if (AtEnd())
      throw TScanError{StartLine, "unterminated binary data"};
    const char C = FText[FPos++];
    if (C == '}')
      break;
    if (C == '\n') {
      ++FLine;
    } else if (C != ' ' && C != '\t' && C != '\r') {
      const int Digit = DigitValue(C, 16);
      if (Digit < 0)
        Fail("bad binary data");
      if (High < 0) {
        High = Digit;
      } else {
        Token.Bytes.push_back(static_cast<std::uint8_t>(High * 16 + Digit));
        High = -1;
      }
    }
  }
  if (High >= 0)
    Fail("odd number of digits in binary data");
}

std::string Quoted(std::string_view Name) {
  return "\"" + std::string(Name) + "\"";
}

class TLayoutReader {
public:
  TLayoutReader(TCustomForm& Form, std::string_view Name, std::string_view Text,
                const TLayoutBindings& Bindings)
      : FForm(Form), FName(Name), FScanner(Text), FBindings(Bindings),
        FContext(Bindings.ClassName()) {}

  void Read();

private:
  [[noreturn]] void Fail(int Line, const std::string& Message) const {
    throw EReadError("Layout " + Quoted(FName) + ", line " + std::to_string(Line) + ": " + Message);
  }
  void Next();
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
  const TLayoutBindings& FBindings;
  TToken FToken;
  // What is being read, for faults that the scanner finds.
  std::string FContext;
  std::set<std::string, std::less<>> FObjectNames;
};

void TLayoutReader::Next() {
  try {
    FToken = FScanner.Next();
  } catch (const TScanError& Error) {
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

void TLayoutReader::Read() {
  Next();
  if (!IsKeyword("object"))
    Fail(FToken.Line, "\"object\" expected");
  Next();
  const std::string FormName = ExpectIdent("form name");
  FContext = FormName;
  ExpectSymbol(':');
  const int ClassLine = FToken.Line;
  const std::string ClassName = ExpectIdent("class name");
  if (ClassName != FBindings.ClassName())
    Fail(ClassLine, "class " + Quoted(ClassName) + " is not " + Quoted(FBindings.ClassName()));
  // A form class of the program's own has the properties of every form.
  const TClassInfo* Class = ClassOf(FForm);
  if (!Class)
    Class = FindClass("TForm");
  if (!Class)
    Fail(ClassLine, "class \"TForm\" is not registered");
  FForm.SetName(FormName);
  ReadBody(FForm, *Class, FormName);
  if (FToken.Kind != tkEnd)
    Fail(FToken.Line, "text after the end of " + Quoted(FormName));
  for (const auto& Field : FBindings.Fields())
    if (!FObjectNames.contains(Field.first))
      Fail(FToken.Line, "field " + Quoted(Field.first) + " is not in the layout");
}

void TLayoutReader::ReadBody(TComponent& Instance, const TClassInfo& Class,
                             const std::string& ObjectName) {
  for (;;) {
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
  if (!FObjectNames.insert(Name).second)
    Fail(Line, "duplicate name " + Quoted(Name));
  const auto Field = FBindings.Fields().find(Name);
  if (Field == FBindings.Fields().end())
    Fail(Line, "no field for " + Quoted(Name));

  // Owned by the form, which frees it with itself should reading fail later.
  TComponent* Component = Class->Factory()(&FForm);
  Component->SetName(Name);
  if (auto* Control = dynamic_cast<TControl*>(Component)) {
    auto* Parent = dynamic_cast<TWinControl*>(&Enclosing);
    Control->SetParent(Parent ? Parent : &FForm);
  }
  if (!Field->second(Component))
    Fail(Line, "field " + Quoted(Name) + " does not take a " + Quoted(ClassName));
  ReadBody(*Component, *Class, Name);
}

// "Font.Height": a property of the settings object that "Font" leads to.
// A class may also register a dotted name whole ("Lines.Strings").
std::pair<TPersistent*, const TPropertyInfo*>
TLayoutReader::FindProperty(TPersistent& Instance, const TClassInfo& Class, const std::string& Path,
                            int Line, const std::string& ObjectName) const {
  TPersistent* Target = &Instance;
  const TClassInfo* Info = &Class;
  std::string_view Rest = Path;
  for (;;) {
    if (const TPropertyInfo* Property = Info->FindProperty(Rest))
      return {Target, Property};
    const std::size_t Dot = Rest.find('.');
    const TPropertyInfo* Head =
        Dot == std::string_view::npos ? nullptr : Info->FindProperty(Rest.substr(0, Dot));
    Target = Head && Head->Object ? Head->Object(*Target) : nullptr;
    Info = Target ? ClassOf(*Target) : nullptr;
    if (!Info)
      Fail(Line, "unknown property " + Quoted(Path) + " in " + Quoted(ObjectName));
    Rest = Rest.substr(Dot + 1);
  }
}

void TLayoutReader::ReadProperty(TComponent& Instance, const TClassInfo& Class,
                                 const std::string& ObjectName) {
  const int Line = FToken.Line;
  if (FToken.Kind != tkIdent)
    Fail(Line, "property name expected in " + Quoted(ObjectName));
  const std::string Name = FToken.Text;
  const auto [Target, Property] = FindProperty(Instance, Class, Name, Line, ObjectName);
  FContext = Name;
  Next();
  ExpectSymbol('=');
  const TLayoutValue Value = ReadValue();

  if (Property->Event) {
    if (Value.Kind != TLayoutValue::vkIdent)
      Fail(Line, "handler name expected for " + Quoted(Name));
    const auto Handler = FBindings.Handlers().find(Value.Text);
    if (Handler == FBindings.Handlers().end())
      Fail(Line, "unknown handler " + Quoted(Value.Text));
    try {
      Property->Event(*Target, Handler->second);
    } catch (const EReadError& Error) {
      Fail(Line, "handler " + Quoted(Value.Text) + " for " + Quoted(Name) + ": " + Error.Message());
    }
  } else if (Property->Set) {
    try {
      Property->Set(*Target, Value);
    } catch (const EReadError& Error) {
      Fail(Line, "bad value for " + Quoted(Name) + ": " + Error.Message());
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
    Value.Bytes = std::move(FToken.Bytes);
    Next();
    return Value;
  default:
    break;
  }
  if (IsSymbol('[')) {
    Value.Kind = TLayoutValue::vkSet;
    Next();
    while (!IsSymbol(']')) {
      if (!Value.Items.empty())
        ExpectSymbol(',');
      Value.Items.push_back(ExpectIdent("set member"));
    }
    Next();
  } else if (IsSymbol('(')) {
    Value.Kind = TLayoutValue::vkList;
    Next();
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
  TLayoutReader(Form, LayoutName, LayoutText, Bindings).Read();
}
