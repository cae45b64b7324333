#pragma once
// A continuous stream cut into sweeps: the instants of a stream source handed
// to the sweep cutter, and each sweep it completes handed on as 600 values
// (column j shows value j), as the user's other sweeps are.

#include <memory>

#include "app/input/sweep_source.h"
#include "app/stream/instant_source.h"
#include "app/trigger/sweep_cutter.h"

namespace stream_sweeps {

class CutStream final : public input::SweepSource {
public:
    // Reads `source`, cut as `cut` says.
    CutStream(std::unique_ptr<stream::InstantSource> source, const trigger::Cut& cut);

    // Cost: the instants read up to the next sweep (at most one read of the
    // input), and O(600) for the sweep.
    Step Next(bool wait) override;

    std::span<const double> Values() const override { return columns_; }
    // A sweep spans N samples of the stream.
    std::size_t SweepLength() const override { return static_cast<std::size_t>(cutter_.Settings().samples); }
    std::int64_t Line() const override { return source_->Line(); }
    const std::string& Problem() const override { return source_->Problem(); }
    const char* PieceName() const override { return "line"; }
    const std::string& Name() const override { return source_->Name(); }
    const std::string& ReadError() const override { return source_->ReadError(); }
    int Descriptor() const override { return source_->Descriptor(); }
    std::uint64_t BytesRead() const override { return source_->BytesRead(); }
    std::optional<std::uint64_t> Size() const override { return source_->Size(); }
    // Reads a regular file again from its start, the scan as at the start.
    bool Restart() override;
    // Single: the scan goes on at the next instant, for the next event.
    void Rearm() override;

    // The cutter, for changes to the trigger while the stream runs.
    trigger::SweepCutter& Cutter() { return cutter_; }
    const trigger::SweepCutter& Cutter() const { return cutter_; }

private:
    std::unique_ptr<stream::InstantSource> source_;
    trigger::SweepCutter cutter_;
    trigger::Columns columns_{};
    // The block of instants being offered, and how much of it is read.
    std::span<const double> watched_;
    std::span<const double> drawn_;
    std::size_t offered_ = 0;
    // Single: its one sweep has been handed on, and the stream holds.
    bool singleDrawn_ = false;
};

}  // namespace stream_sweeps
