#pragma once
// The tile that background/make_tile.py writes at build time, and a form
// whose layout carries it.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/background/BackgroundTest.h"
#include "toolkit/Layout.h"

inline std::string ReadFile(const std::string& Path) {
  std::ifstream File(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>()};
}

inline std::vector<std::uint8_t> Bytes(const std::string& Text) {
  return {Text.begin(), Text.end()};
}

// Written by the script at build time.
inline const std::string ScriptBmp = BACKGROUND_TILE_BUILD_DIR "/tile.bmp";
inline const std::string ScriptValue = BACKGROUND_TILE_BUILD_DIR "/tile_value.txt";

class TileLayoutTest : public BackgroundTest {
protected:
  // A form layout with the component, its settings given as Settings, and
  // the script's picture data.
  TdxfBackGround* Load(const std::string& Settings) {
    const std::string Layout = "object Form1: TForm1\n"
                               "  object dxfBackGround1: TdxfBackGround\n" +
                               Settings + ReadFile(ScriptValue) + "\n  end\nend\n";
    TdxfBackGround* Loaded = nullptr;
    ReadLayout(*Form, "Unit1", Layout, TLayoutBindings("TForm1").Field("dxfBackGround1", Loaded));
    return Loaded;
  }
};
