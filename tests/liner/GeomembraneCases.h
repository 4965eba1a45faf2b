#pragma once

// One geomembrane's record and the read-back branches of its leakage sheets, shared by the tests of
// both liner editors (whose geomembrane panels differ only in their object names).
#include "model/records/LandfillRecords.h"

#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace quellix::test {

// A geomembrane whose every field differs from the defaults and from the values typed below.
inline SGM TestGeomembrane() {
    SGM gm;
    gm.Sublayers = 3;
    gm.Thickness = 1.5;
    gm.UnitsThickness = "mm";
    gm.Conductivity = 2e-13;
    gm.UnitsConductivity = "cm/s";
    gm.Diffusion = 4e-6;
    gm.UnitsDiffusion = "m2/s";
    gm.Name = "HDPE";
    gm.SymbolLibrary = "SG";
    gm.SymbolCode = 1;
    gm.Phase = 0.9;
    gm.LeakageMethod = 0;
    gm.Theta = 1.6e-8;
    gm.UnitsTheta = "m2/s";
    gm.KOM = 1e-3;
    gm.UnitsKOM = "m/s";
    gm.CFLAG = 1;
    gm.Wrinkles = false;
    gm.NumWrinkles = 7;
    gm.UnitsNumWrinkles = "acre";
    gm.WrinkleWidth = 0.25;
    gm.UnitsWrinkleWidth = "m";
    gm.WrinkleLength = 80;
    gm.UnitsWrinkleLength = "ft";
    gm.WrinkleSpacing = 12;
    gm.UnitsWrinkleSpacing = "m";
    gm.WrinkleRadius = 5;
    gm.UnitsWrinkleRadius = "mm";
    gm.Contact = 1;
    gm.Permeation = 1;
    gm.HoleType = 0;
    gm.HoleSize = 1.2;
    gm.UnitsHoleSize = "cm2";
    gm.HoleLength = 0.004;
    gm.UnitsHoleLength = "m";
    gm.HoleWidth = 0.002;
    gm.UnitsHoleWidth = "cm";
    gm.NumHoles = 2.5;
    gm.UnitsNumHoles = "hectare";
    return gm;
}

// One branch of the read-back: the item of the method (and of its inner switch), the controls typed
// into and what the record then holds.
struct BranchCase {
    const char* Name;
    int Method;
    QString Switch;  // inner switch group, chosen as SwitchItem
    int SwitchItem;
    std::vector<std::pair<QString, QString>> Typed;
    std::function<void(SGM&)> Expect;
};

// p prefixes the sheets' controls, t the geomembrane tab's.
inline std::vector<BranchCase> BranchCases(const QString& p, const QString& t) {
    return {
        {"LEAK holes",
         0,
         p + "LeakWrinkleGroup",
         0,
         {{p + "Theta", "2E-8"},
          {p + "KOM", "0.002"},
          {p + "Holes", "5"},
          {p + "Radius", "0.006"},
          {p + "CFLAG", "0"},
          {p + "LeakWrinkleRadius", "0.01"}},
         [](SGM& gm) {
             gm.Theta = 2e-8;
             gm.KOM = 0.002;
             gm.NumHoles = 5;
             gm.HoleLength = 0.006;
             gm.CFLAG = 0;
             gm.WrinkleRadius = 0.01;
         }},
        {"LEAK wrinkles",
         0,
         p + "LeakWrinkleGroup",
         1,
         {{p + "Theta", "3E-8"},
          {p + "NWH", "9"},
          {p + "WrinkleWidth", "0.4"},
          {p + "WrinkleSpacing", "20"},
          {p + "WrinkleLength", "90"},
          {p + "WrinkleRadius", "6"}},
         [](SGM& gm) {
             gm.Theta = 3e-8;
             gm.Wrinkles = true;
             gm.NumWrinkles = 9;
             gm.WrinkleWidth = 0.4;
             gm.WrinkleSpacing = 20;
             gm.WrinkleLength = 90;
             gm.WrinkleRadius = 6;
         }},
        {"Giroud circle",
         1,
         p + "HoleTypeGroup",
         0,
         {{p + "FrequencyE", "4"}, {p + "HoleAreaE", "0.5"}},
         [](SGM& gm) {
             gm.LeakageMethod = 1;
             gm.NumHoles = 4;
             gm.HoleSize = 0.5;
         }},
        {"Giroud long",
         1,
         p + "HoleTypeGroup",
         1,
         {{p + "FrequencyE", "3"}, {p + "HoleLengthE", "0.02"}, {p + "HoleWidthE", "0.3"}},
         [](SGM& gm) {
             gm.LeakageMethod = 1;
             gm.NumHoles = 3;
             gm.HoleType = 1;
             gm.HoleLength = 0.02;
             gm.HoleWidth = 0.3;
         }},
        {"Equivalent K",
         2,
         "",
         0,
         {{t + "GeomembraneEquivalentK_E", "5E-14"}},
         [](SGM& gm) {
             gm.LeakageMethod = 2;
             gm.Conductivity = 5e-14;
         }},
    };
}

// The page that shows a method's controls.
inline QString SheetOf(int method, const QString& p, const QString& tab) {
    return method == 0 ? p + "DorvLeakageSheet" : method == 1 ? p + "GiroudLeakageSheet" : tab;
}

}  // namespace quellix::test
