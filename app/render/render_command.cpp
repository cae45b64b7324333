/*
 * Carries a --render line from its options to a written PNG. Palette, input and output file are
 * opened in that order before drawing starts, so a bad one among them costs no drawing time.
 * Failures go through one lambda that writes the message and hands back the exit status, and the
 * finished picture reaches the output file only in the last step.
 */
#include "app/render/render_command.h"

#include <optional>

#include "app/files/palette_option.h"
#include "app/files/replacing_file.h"
#include "app/stream_sweeps/open_sweeps.h"
#include "app/render/render.h"
#include "app/render/render_input.h"
#include "app/render/render_progress.h"
#include "platform/png_encoder.h"

int RenderCommand(const CommandLine& line, const std::string& programFolder, std::ostream& errors,
                  bool showProgress)
{
    const auto fail = [&errors](const std::string& message, int status) {
        errors << "varnello: " << message << '\n';
        return status;
    };

    const std::string palette = line.palette ? *line.palette : ShippedPalette(programFolder);
    if (palette.empty())
        return fail(
            "cannot find the shipped palette vpdp.pal beside the program; name one with --palette FILE", 2);
    // ReadPaletteFile's outcome is not looked at below, so an unreadable file has to be caught
    // here.
    if (const std::optional<std::string> problem = PaletteFileProblem(palette))
        return fail("cannot read the palette file '" + palette + "': " + *problem, 2);
    PaletteSource pal{};
    ReadPaletteFile(palette, pal);

    // Stays null without --input, which later selects the program's own sweeps.
    std::unique_ptr<input::SweepSource> source;
    if (line.input) {
        stream_sweeps::OpenedSweeps opened = stream_sweeps::OpenSweeps(*line.input);
        if (!opened.source)
            return fail(opened.error, 2);
        source = std::move(opened.source);
    }

    // Made first, so that an output that cannot be written fails before the sweeps.
    ReplacingFile output(line.renderOutput);
    if (!output.Error().empty())
        return fail("cannot write '" + line.renderOutput + "': " + output.Error(), 2);

    TBitmap bitmap;
    const TRowTable rows = PreparePicture(pal, bitmap);
    const sweep::FadeRule fade = FadeRuleOf(line.persistence);
    {
        // The block ends the life of the progress line before encoding, so a later message does
        // not run into it.
        RenderProgress progress(errors, showProgress);
        if (source) {
            const std::optional<std::string> problem =
                DrawInputSweeps(rows, *source, line.input->range, line.sweeps, fade, &progress);
            if (problem) {
                // fail() writes before the destructor of progress runs; without this the message
                // would be appended to the progress line.
                progress.Erase();
                return fail(*problem, 1);
            }
        } else {
            DrawOwnSweeps(rows, line.sweeps, fade, &progress);
        }
    }
    const std::vector<std::uint8_t> png = EncodePng(bitmap);
    if (png.empty())
        return fail("cannot encode the picture as PNG", 2);
    if (!output.Commit(png))
        return fail("cannot write '" + line.renderOutput + "': " + output.Error(), 2);
    return 0;
}
