#pragma once

#include "model/records/PrefFont.h"
#include "model/records/VeskPen.h"
#include "model/records/Color.h"

#include <array>
#include <string>

namespace quellix {

// The program's settings, one plain record with the built-in default of every field.
struct SPref {
    // Working folders. Their defaults are the platform's default folders, which the preference reader
    // fills in; empty here.
    std::string DefaultDir;                          // start folder of Import Version 6 Model
    std::string DatabaseDir;                         // folder of XVProjects.mdb, blankQuellix.mdb and Backup
    std::string BitmapDir;                           // folder of the symbol bitmaps
    std::string DefaultLibrary = "Sand and Gravel";  // library prefix given to the layer of a new model
    // The 16 custom colours of the colour dialogs, in the colour dialog's text form.
    std::array<std::string, 16> CustomColors = {
        "ColorA=FFFFFFFF", "ColorB=FFFFFFFF", "ColorC=FFFFFFFF", "ColorD=FFFFFFFF",
        "ColorE=FFFFFFFF", "ColorF=FFFFFFFF", "ColorG=FFFFFFFF", "ColorH=FFFFFFFF",
        "ColorI=FFFFFFFF", "ColorJ=FFFFFFFF", "ColorK=FFFFFFFF", "ColorL=FFFFFFFF",
        "ColorM=FFFFFFFF", "ColorN=FFFFFFFF", "ColorO=FFFFFFFF", "ColorP=FFFFFFFF"};
    TColor ModelBackground = MakeColor(192, 192, 192);  // silver

    // Units and layer values of a new model.
    std::string DefaultTime = "year";
    std::string DefaultDepth = "m";
    std::string DefaultConc = "mg/L";
    int DefaultSublayers = 10;
    double DefaultThickness = 1.0;
    double DefaultDryDensity = 1.9;
    double DefaultPorosity = 0.3;
    double DefaultHydroDisp = 0.02;
    std::string DefaultThicknessUnits = "m";
    std::string DefaultDryDensityUnits = "g/cm3";
    std::string DefaultHydroDispUnits = "m2/a";  // a dispersion unit, so that 0.02 is read as m2/a

    // Charts.
    // Series 10 to 19 have colours of their own too, so that no curve is black unless chosen so.
    std::array<TColor, 20> SeriesColors = {MakeColor(255, 128, 128), MakeColor(0, 128, 255),
                                           MakeColor(128, 255, 128), MakeColor(128, 255, 255),
                                           MakeColor(255, 128, 192), MakeColor(255, 128, 64),
                                           MakeColor(128, 0, 255),   MakeColor(0, 128, 64),
                                           MakeColor(128, 128, 0),   MakeColor(128, 64, 64),
                                           MakeColor(0, 0, 160),     MakeColor(160, 0, 0),
                                           MakeColor(0, 160, 160),   MakeColor(160, 0, 160),
                                           MakeColor(255, 160, 0),   MakeColor(0, 96, 0),
                                           MakeColor(96, 96, 96),    MakeColor(192, 0, 96),
                                           MakeColor(96, 48, 0),     MakeColor(64, 128, 192)};
    bool Graph3D = true;
    bool Gradient = true;  // background gradient from StartColor to EndColor
    bool PointsVisible = false;
    bool ShowLegend = true;
    TColor StartColor = MakeColor(255, 255, 255);
    TColor EndColor = MakeColor(255, 255, 0);
    // Result view after a run and when a model with results opens: 0 concentration vs depth,
    // 1 concentration vs time, 2 depth vs time, 3 flux vs time, 4 the report.
    int InitialChart = 0;
    SPrefFont TitleFont{14, 0, 0, 0, "Arial", MakeColor(0, 0, 128)};
    SPrefFont AxisFont{12, 0, 0, 0, "Arial", MakeColor(0, 0, 128)};

    // Model diagram.
    TVeskPen ModelLine{MakeColor(0, 0, 0), 0, 1};
    TVeskPen LayerLine{MakeColor(0, 0, 0), 0, 2};
    SPrefFont ModelTitleFont{14, 0, 0, 0, "Arial", MakeColor(0, 0, 128)};
    SPrefFont ModelTextFont{10, 0, 0, 0, "Arial", MakeColor(0, 0, 128)};
    bool DrawLeaders = true;

    // Depth versus time colour grid.
    TVeskPen ColorGridPen{MakeColor(0, 0, 0), 5, 1};
    TColor ColorGridStart = MakeColor(0, 0, 255);
    TColor ColorGridEnd = MakeColor(255, 0, 0);
    int ColorGridInterpolations = 3;

    // Update check and backups. The backup intervals index "5 minutes", "10 minutes", "20 minutes",
    // "30 minutes", "1 hour", "2 hours".
    bool AutoUpdatesOn = false;
    int UpdateInterval = 7;  // days
    // The update server ("host" or "host:port"; none until it is set) and the password of its anonymous
    // login, an e-mail address by custom. Set in the preferences file only.
    std::string UpdateServer;
    std::string UpdatePassword = "anonymous@localhost";
    bool BackUpProjDB = true;
    int ProjBackUpInterval = 1;
    bool BackUpMainDB = true;
    int MainBackUpInterval = 1;

    bool operator==(const SPref&) const = default;
};

}  // namespace quellix
