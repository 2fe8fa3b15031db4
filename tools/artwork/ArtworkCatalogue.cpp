#include "ArtworkCatalogue.h"

void ArtworkCatalogue::add (const juce::String& fileName, int width, int height, DrawFunction draw)
{
    pieces.push_back ({ fileName, width, height, 1, std::move (draw) });
}

void ArtworkCatalogue::addFilmstrip (const juce::String& fileName, int frameWidth, int frameHeight, int frames,
                                     DrawFunction draw)
{
    pieces.push_back ({ fileName, frameWidth, frameHeight, frames, std::move (draw) });
}

juce::Image ArtworkCatalogue::render (const Piece& piece)
{
    juce::Image image (juce::Image::ARGB, piece.width, piece.height * piece.frames, true);

    for (int frame = 0; frame < piece.frames; ++frame)
    {
        juce::Image canvas (juce::Image::ARGB, piece.width, piece.height, true);
        {
            juce::Graphics g (canvas);
            piece.draw (g, juce::Rectangle<float> ((float) piece.width, (float) piece.height), frame);
        }

        juce::Graphics strip (image);
        strip.drawImageAt (canvas, 0, frame * piece.height);
    }

    return image;
}

bool ArtworkCatalogue::writeAll (const juce::File& folder, juce::StringArray& written) const
{
    if (! folder.createDirectory())
        return false;

    juce::PNGImageFormat png;

    for (const auto& piece : pieces)
    {
        const auto image = render (piece);
        const auto file = folder.getChildFile (piece.fileName);

        if (! file.getParentDirectory().createDirectory())
            return false;

        juce::MemoryOutputStream data;

        if (! png.writeImageToStream (image, data))
            return false;

        // Unchanged pictures are left alone so their files keep their dates.
        juce::MemoryBlock existing;

        if (file.existsAsFile() && file.loadFileAsData (existing) && existing == data.getMemoryBlock())
            continue;

        juce::TemporaryFile temporary (file);

        if (! temporary.getFile().replaceWithData (data.getData(), data.getDataSize())
            || ! temporary.overwriteTargetFileWithTemporary())
            return false;

        written.add (piece.fileName);
    }

    return true;
}
