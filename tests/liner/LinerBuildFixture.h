#pragma once

#include "liner/LinerBuild.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace quellix::linertest {

// Records of the builder tests: metric, a 0.6 m clay liner of 1e-9 m/s (0.031536 m/a) over a 1 m
// aquifer flowing at 5 m/a, a 200 m landfill with 0.3 m of leachate, a constant 1000 mg/L source,
// no geomembrane yet. Every record has values of its own so that a field taken from the wrong one
// shows.

inline SLandfillLayer Mineral(double thickness, double conductivity, const std::string& name) {
    SLandfillLayer layer;
    layer.Sublayers = 12;
    layer.Thickness = thickness;
    layer.UnitsThickness = "m";
    layer.Porosity = 0.35;
    layer.Density = 1.8;
    layer.UnitsDensity = "g/cm3";
    layer.Conductivity = conductivity;
    layer.UnitsConductivity = "m/s";
    layer.Diffusion = 0.015;
    layer.UnitsDiffusion = "m2/a";
    layer.Distribution = 2.5;
    layer.UnitsDistribution = "mL/g";
    layer.Name = name;
    layer.SymbolLibrary = "Clays";
    layer.SymbolCode = 7;
    layer.FGColor = 0x102030;
    layer.BGColor = 0x405060;
    layer.FillSize = 1.5;
    layer.Phase = 1.0;
    return layer;
}

// A 1.5 mm geomembrane under LEAK holes: 2.5 per hectare of 5 mm radius, CFLAG 1,
// theta 1.6e-8 m2/s, KOM 1e-3 m/s; phase 1 (no phase change).
inline SGM LeakGeomembrane() {
    SGM gm;
    gm.Sublayers = 3;
    gm.Thickness = 1.5;
    gm.UnitsThickness = "mm";
    gm.Conductivity = 1e-12;
    gm.UnitsConductivity = "m/s";
    gm.Diffusion = 3e-6;
    gm.UnitsDiffusion = "m2/a";
    gm.Name = "HDPE";
    gm.SymbolLibrary = "Liners";
    gm.SymbolCode = 3;
    gm.FGColor = 0x111111;
    gm.BGColor = 0x222222;
    gm.FillSize = 2.0;
    gm.Phase = 1.0;
    gm.LeakageMethod = 0;
    gm.Theta = 1.6e-8;
    gm.UnitsTheta = "m2/s";
    gm.KOM = 1e-3;
    gm.UnitsKOM = "m/s";
    gm.CFLAG = 1;
    gm.Wrinkles = false;
    gm.NumHoles = 2.5;
    gm.UnitsNumHoles = "hectare";
    gm.HoleLength = 5.0;  // the LEAK hole radius
    gm.UnitsHoleLength = "mm";
    gm.WrinkleRadius = 0.0;
    gm.UnitsWrinkleRadius = "mm";
    gm.NumWrinkles = 2.5;
    gm.UnitsNumWrinkles = "hectare";
    gm.WrinkleWidth = 20.0;
    gm.UnitsWrinkleWidth = "cm";
    gm.WrinkleLength = 10.0;
    gm.UnitsWrinkleLength = "m";
    gm.WrinkleSpacing = 5.0;
    gm.UnitsWrinkleSpacing = "m";
    return gm;
}

// The same geomembrane under Giroud and Bonaparte: a circular hole of 1 cm2, 2.5 per hectare, good
// contact, no permeation.
inline SGM GiroudGeomembrane() {
    SGM gm = LeakGeomembrane();
    gm.LeakageMethod = 1;
    gm.HoleType = 0;
    gm.HoleSize = 1.0;
    gm.UnitsHoleSize = "cm2";
    gm.Contact = 0;
    gm.Permeation = 1;
    return gm;
}

inline SLandfill BaseLandfill() {
    SLandfill l;
    l.Title = "Cell 3";
    l.Units = 0;
    l.pLiner = 1;
    l.fAquifer = 1;
    l.Source.Type = 0;
    l.Source.Conc = 1000.0;
    l.Source.UnitsConc = "mg/L";
    l.Source.Thickness = 10.0;
    l.Source.UnitsThickness = "m";
    l.Source.Length = 200.0;
    l.Source.UnitsLength = "m";
    l.Source.Infiltration = 0.15;
    l.Source.UnitsInfiltration = "m/a";
    l.Source.Density = 1500.0;
    l.Source.UnitsDensity = "kg/m3";
    l.Source.Percent = 1.0;
    l.Head.Landfill = 0.3;
    l.Head.UnitsLandfill = "m";
    l.Head.Secondary = 0.05;
    l.Head.UnitsSecondary = "m";
    l.Head.Aquifer = 0.0;
    l.Head.UnitsAquifer = "m";
    l.Geomembrane[0] = LeakGeomembrane();
    l.Geomembrane[0].LeakageMethod = 2;
    l.Geomembrane[1] = LeakGeomembrane();
    l.Geomembrane[1].LeakageMethod = 2;
    l.Liner[0] = Mineral(0.6, 1e-9, "Clay");
    l.Liner[1] = Mineral(0.9, 1e-9, "Lower clay");
    l.Collection = Mineral(0.3, 1e-3, "Gravel");
    l.Collection.Phase = 0.8;
    l.Aquitard = Mineral(2.0, 1e-8, "Till");
    l.Aquifer.Thickness = 1.0;
    l.Aquifer.UnitsThickness = "m";
    l.Aquifer.Velocity = 5.0;
    l.Aquifer.UnitsVelocity = "m/a";
    l.Aquifer.Porosity = 0.25;
    l.Aquifer.Name = "Sand";
    l.Aquifer.SymbolLibrary = "Sands";
    l.Aquifer.SymbolCode = 9;
    l.Aquifer.FGColor = 0x0000FF;
    l.Aquifer.BGColor = 0xFFFFFF;
    l.Aquifer.FillSize = 3.0;
    return l;
}

// The editor's copies before the build: the landfill and what an earlier model left behind.
inline LinerCopies BaseCopies(const SLandfill& landfill) {
    LinerCopies c;
    c.LandfillData = landfill;
    c.GeneralData.Title = "Cell 3";
    c.GeneralData.ModelType = 4;
    c.GeneralData.nLayers = 4;
    c.GeneralData.Velocity = 123.0;
    c.GeneralData.uVelocity = "cm/day";
    c.GeneralData.MaxDepth = 99.0;
    c.GeneralData.uMaxDepth = "cm";
    c.GeneralData.TAU = 7.0;
    for (int i = 0; i < 4; ++i) {
        SLayer layer;
        layer.Thickness = 10.0 + i;
        layer.uThickness = "cm";
        layer.Name = "old " + std::to_string(i);
        layer.c1 = 1.0 + i;
        layer.c2 = 2.0 + i;
        layer.uDistCoef = "ft3/lb";
        layer.FractureType = 2;
        layer.Fractures.Spacing1 = 0.5 + i;
        c.LayerList.push_back(layer);
    }
    c.BoundaryData.Top = 1;
    c.BoundaryData.Bottom = 2;
    c.BoundaryData.Top3.Height = 4.0;
    c.BoundaryData.Top3.uHeight = "cm";
    c.BoundaryData.Top3.WaterContent = 0.2;
    c.BoundaryData.Bottom3.Width = 50.0;
    c.BoundaryData.Bottom3.uWidth = "m";
    SSink old;
    old.NGroups = 1;
    old.Groups.resize(1);
    old.Groups[0].MaxDepth = 3.0;
    c.SinkList = {old, old};
    return c;
}

// The model window's units before the build.
inline LinerUnits WindowUnits() {
    return MakeLinerUnits("cm", "day", "µg/L");
}

// Every number the build wrote is finite.
inline void ExpectFinite(const LinerCopies& c, const std::string& name) {
    auto check = [&](double v, const char* what) {
        EXPECT_TRUE(std::isfinite(v)) << name << ": " << what << " = " << v;
    };
    for (const SLayer& l : c.LayerList) {
        check(l.Thickness, "layer thickness");
        check(l.DryDensity, "layer density");
        check(l.HydroDispCoef, "layer dispersion");
    }
    check(c.GeneralData.Velocity, "Velocity");
    check(c.GeneralData.MaxDepth, "MaxDepth");
    const SBoundaryData& b = c.BoundaryData;
    for (double v : {b.Top2.Conc, b.Top3.Conc, b.Top3.Volume, b.Top3.Height, b.Top3.Thickness,
                     b.Bottom3.Length, b.Bottom3.Thickness, b.Bottom3.Velocity})
        check(v, "boundary");
    for (const SSink& s : c.SinkList)
        for (const SSinkGroup& g : s.Groups)
            for (double v : {g.MinDepth, g.MaxDepth, g.Velocity, g.InRate, g.OutRate}) check(v, "sink group");
    check(c.LandfillData.Head.Landfill, "leachate head");
    check(c.LandfillData.Aquifer.Velocity, "outflow velocity");
}

// Relative difference, for the messages of EXPECT_NEAR.
inline double Relative(double actual, double expected) {
    return std::fabs(actual - expected) / std::fabs(expected);
}

}  // namespace quellix::linertest
