-- The master database: the list of projects and the symbol libraries with their slot descriptions.
-- Identifiers are always quoted.

-- One row per project. The project's database file is "Directory", a path separator,
-- "ProjectNumber", ".", "ProjectName" and ".quellix.mdb". "ProjectID" is assigned by the table and
-- never reused; a new project takes the highest "ProjectNumber" plus one, so it is numeric.
CREATE TABLE "Projects" (
  "ProjectID"     INTEGER PRIMARY KEY AUTOINCREMENT,
  "ProjectNumber" INTEGER,
  "ProjectName"   TEXT,
  "Directory"     TEXT
);

-- One row per symbol library: "Pref" is its unique ID and the prefix of its bitmap files.
CREATE TABLE "Libraries" (
  "Pref" TEXT,
  "Name" TEXT
);

-- One row per symbol slot: "Name" is the "Pref" of the library, "Number" the slot from 1.
-- "SymbolName" is written empty; "Description" may hold rich text.
CREATE TABLE "LibraryDescriptions" (
  "Name"        TEXT,
  "Number"      INTEGER,
  "SymbolName"  TEXT,
  "Description" TEXT
);
