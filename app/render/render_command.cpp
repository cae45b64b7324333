#include "app/render/render_command.h"

#include <optional>

#include "app/files/palette_option.h"
#include "app/render/render.h"
#include "app/files/replacing_file.h"
#include "platform/png_encoder.h"

int RenderCommand(const CommandLine& line, const std::string& programFolder, std::ostream& errors)
{
    const auto fail = [&errors](const std::string& message) {
        errors << "varnello: " << message << '\n';
        return 2;
    };

    const std::string palette = line.palette ? *line.palette : ShippedPalette(programFolder);
    if (palette.empty())
        return fail(
            "cannot find the shipped palette vpdp.pal beside the program; name one with --palette FILE");
    if (const std::optional<std::string> problem = PaletteFileProblem(palette))
        return fail("cannot read the palette file '" + palette + "': " + *problem);
    PaletteSource pal{};
    ReadPaletteFile(palette, pal);

    // Made first, so that an output that cannot be written fails before the sweeps.
    ReplacingFile output(line.renderOutput);
    if (!output.Error().empty())
        return fail("cannot write '" + line.renderOutput + "': " + output.Error());

    TBitmap bitmap;
    RenderPicture(pal, line.sweeps, bitmap);
    const std::vector<std::uint8_t> png = EncodePng(bitmap);
    if (png.empty())
        return fail("cannot encode the picture as PNG");
    if (!output.Commit(png))
        return fail("cannot write '" + line.renderOutput + "': " + output.Error());
    return 0;
}
