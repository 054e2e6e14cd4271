#pragma once
// The fonts that stand in for the Windows fonts the layouts name and a
// Linux system lacks.

class QString;

// Makes Qt take the stand-ins for those families; once, with the
// application.
void InstallQtFontStandIns();

// The share of a requested pixel size at which Family is drawn: 1, unless
// Family is a Windows font this system lacks and its stand-in needs a
// smaller size to fit where the Windows font did.
double QtFontSizeScale(const QString& Family);
