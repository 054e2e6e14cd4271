#pragma once
// The fonts that stand in for the Windows fonts the layouts name and a
// Linux system lacks.

class QString;

// Starts reading fontconfig's configuration on a thread; before the
// application connects to the display.
void StartQtFontConfig();
// Makes Qt take the stand-ins for those families, and starts looking the
// families up; once, with the application.
void InstallQtFontStandIns();
// Waits for that look-up and for the configuration; before the
// application goes, or when it could not be made.
void FinishQtFontLookUp();

// The share of a requested pixel size at which Family is drawn: 1, unless
// Family is a Windows font this system lacks and its stand-in needs a
// smaller size to fit where the Windows font did.
double QtFontSizeScale(const QString& Family);
