#include "engine/Engine.h"

namespace quellix {

// Matrix-block terms of fractured sublayers. Not built yet: a fractured sublayer is computed as its
// fractures alone (no uptake by the matrix blocks, no matrix-held initial mass), and these are where
// the series of the matrix blocks go.

// MatrixTransfer G of sublayer j at TransformS: the uptake of the matrix blocks, added to the storage
// of the fracture equation.
void Engine::FractureTransferSeries(int j) {
    (void)j;
    MatrixTransfer = ExtComplex();
}

// The initial-profile terms of fractured sublayer j (BlockRhsTop and, for halfSpace 0, BlockRhsBottom),
// with the contaminant held in its matrix blocks; counts the sublayer in NFracturedSublayers.
void Engine::FractureInitialTerms(int j, int halfSpace) {
    (void)j;
    (void)halfSpace;
    ++NFracturedSublayers;
    BlockRhsTop = BlockRhsBottom = ExtComplex();
}

// Adds contour term k's contribution to the matrix-block amplitudes MatrixConc.
void Engine::MatrixBlockProfile(int term) {
    (void)term;
}

}  // namespace quellix
