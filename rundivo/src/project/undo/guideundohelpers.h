#pragma once

class RdvConfigObjectGuide;
class RdvConfigObjectImageProcessing;
class ZvGuide;

// The steps the guide commands share.
namespace GuideUndo {
// Appends a guide node with every key of the record, in file order.
void appendGuide(RdvConfigObjectImageProcessing *processing, const ZvGuide &guide);
// Everything but the id.
void writeGuide(RdvConfigObjectGuide *node, const ZvGuide &guide);
void readGuide(const RdvConfigObjectGuide *node, ZvGuide &guide);
} // namespace GuideUndo
