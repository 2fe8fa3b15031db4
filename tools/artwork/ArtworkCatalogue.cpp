/*
 * Collects pictures as named draw callbacks and writes them out as PNG files. addWorded looks each
 * caption up in the Spanish table, records any missing translation, and registers one or two plain
 * pieces through add; it also keeps the pair for the word list. render draws each frame of a piece
 * on its own transparent canvas and stacks the frames top to bottom. writeAll renders the pieces
 * in the order they were added, skips files whose bytes would not change, then writes the
 * tab-separated word list, and stops at the first failure.
 */
#include "ArtworkCatalogue.h"

ArtworkCatalogue::ArtworkCatalogue (const juce::LocalisedStrings& spanish) : spanishTable (spanish) {}

juce::String ArtworkCatalogue::spanishFileName (const juce::String& fileName)
{
    // Only the part after the last slash is kept, and a name without a slash is used whole, so
    // "knob.png" gives "es/es_knob.png".
    return "es/es_" + fileName.fromLastOccurrenceOf ("/", false, false);
}

void ArtworkCatalogue::addWorded (const juce::String& fileName, int width, int height, const juce::String& caption,
                                  CaptionDrawFunction draw)
{
    // The fallback passed is empty, so an untranslated caption comes back as an empty string.
    const auto spanishCaption = spanishTable.translate (caption, {});
    if (spanishCaption.isEmpty())
        missingTranslations.addIfNotAlreadyThere (caption);

    // A caption that Spanish writes alike ("NO") keeps one picture for both languages.
    const bool sameInSpanish = spanishCaption.isEmpty() || spanishCaption == caption;
    const auto spanishFile = sameInSpanish ? fileName : spanishFileName (fileName);
    // An untranslated caption is listed with its English text and the same file for both
    // languages.
    wordedPieces.push_back ({ fileName, spanishFile, caption, sameInSpanish ? caption : spanishCaption });

    // The draw callback and the chosen words are copied into each piece, so the picture can still
    // be rendered after addWorded returns. The frame index is ignored.
    const auto addDrawn = [this, width, height, draw] (const juce::String& file, const juce::String& words) {
        add (file, width, height, [draw, words] (juce::Graphics& g, juce::Rectangle<float> bounds, int) { draw (g, bounds, words); });
    };
    addDrawn (fileName, caption);
    if (! sameInSpanish)
        addDrawn (spanishFile, spanishCaption);
}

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
    // The image is `frames` times as tall as one frame: 48 frames of 49 x 51 give a 49 x 2448
    // image.
    juce::Image image (juce::Image::ARGB, piece.width, piece.height * piece.frames, true);

    for (int frame = 0; frame < piece.frames; ++frame)
    {
        // A fresh canvas for each frame gives every draw call a cleared area whose origin is the
        // frame's own top-left, so drawing code never has to offset for its frame.
        juce::Image canvas (juce::Image::ARGB, piece.width, piece.height, true);
        {
            // The inner scope ends this Graphics before the canvas is copied into the strip.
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

        // A file whose current bytes equal the freshly encoded PNG is not rewritten and is not
        // reported in `written`.
        if (file.existsAsFile() && file.loadFileAsData (existing) && existing == data.getMemoryBlock())
            continue;

        // The PNG goes into a temporary file first, which then replaces the target, so a failed
        // write leaves no half-written picture under the real name.
        juce::TemporaryFile temporary (file);

        if (! temporary.getFile().replaceWithData (data.getData(), data.getDataSize())
            || ! temporary.overwriteTargetFileWithTemporary())
            return false;

        written.add (piece.fileName);
    }

    juce::String list;
    for (const auto& piece : wordedPieces)
        list << piece.englishFile << "\t" << piece.spanishFile << "\t" << piece.englishCaption << "\t"
             << piece.spanishCaption << "\n";

    const auto listFile = folder.getChildFile (kWordListName);
    // A missing file reads as an empty string, so when there are no worded pieces the list is
    // never written.
    if (listFile.loadFileAsString() != list)
    {
        juce::TemporaryFile temporary (listFile);
        // The list is written without a byte-order mark and with "\n" line ends, so on the next
        // run the comparison above sees identical text.
        if (! temporary.getFile().replaceWithText (list, false, false, "\n") || ! temporary.overwriteTargetFileWithTemporary())
            return false;
        written.add (kWordListName);
    }

    return true;
}
