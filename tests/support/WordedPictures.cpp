/*
 * Reads the list of pictures that carry words, decodes each listed English and Spanish image from
 * the embedded binary data, and searches a component tree for image buttons that show them. Each
 * button's normal, over and down images are compared pixel by pixel with every listed picture.
 * Matches with a Spanish picture are counted in `checked`. Matches with an English picture that
 * has a distinct Spanish version are collected by button name and file. The list is read and
 * decoded once, on the first search, and kept for later calls.
 */
#include "support/WordedPictures.h"

#include "support/TestSupport.h"

#include "VornixBinaryData.h"

namespace
{
/** The embedded picture of a file name as the binary data names it ("es/es_play.png" -> "es_play_png"). */
juce::Image loadEmbedded (const juce::String& file)
{
    // Every '.' becomes '_', so "a.b.png" gives "a_b_png".
    const auto resourceName = file.fromLastOccurrenceOf ("/", false, false).replaceCharacter ('.', '_');
    int size = 0;
    // An unknown resource gives a null pointer, and the picture stays null; samePixels never
    // matches a null image.
    if (const auto* data = VornixBinaryData::getNamedResource (resourceName.toRawUTF8(), size))
        return juce::ImageFileFormat::loadFrom (data, (size_t) size);
    return {};
}
} // namespace

std::vector<WordedPicture> readWordedPictures()
{
    std::vector<WordedPicture> pictures;
    juce::StringArray lines;
    // The list lives two folders above the fixtures folder. Lines that cannot be read leave
    // `lines` without usable rows, and no pictures result.
    getFixturesFolder().getChildFile ("../../resources/images/worded-pictures.txt").readLines (lines);

    for (const auto& line : lines)
    {
        const auto fields = juce::StringArray::fromTokens (line, "\t", {});
        // Blank lines and any line without exactly four tab-separated fields are skipped without a
        // report.
        if (fields.size() != 4)
            continue;
        // Field order is English file, Spanish file, English caption, Spanish caption, matching
        // the struct's member order.
        WordedPicture picture { fields[0], fields[1], fields[2], fields[3], {}, {} };
        picture.english = loadEmbedded (picture.englishFile);
        picture.spanish = loadEmbedded (picture.spanishFile);
        pictures.push_back (picture);
    }
    return pictures;
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    // An invalid image on either side never counts as equal, so two missing pictures do not match
    // each other.
    if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

juce::StringArray findEnglishWordedPictures (juce::Component& root, int& checked)
{
    // A function-local static: the text file is read and every picture decoded only on the first
    // call, and shared by later calls.
    static const auto pictures = readWordedPictures();
    juce::StringArray english;

    // Held in a std::function so the lambda can call itself for each child.
    std::function<void (juce::Component&)> visit = [&] (juce::Component& component) {
        if (auto* button = dynamic_cast<juce::ImageButton*> (&component))
        {
            // Each of the three states is checked on its own, so one picture shown in two states
            // adds 2 to `checked`.
            for (const auto& shown : { button->getNormalImage(), button->getOverImage(), button->getDownImage() })
            {
                for (const auto& picture : pictures)
                {
                    // A Spanish match is taken first. A picture whose Spanish file is its English
                    // file is counted, never reported. addIfNotAlreadyThere keeps each button and
                    // file pair only once.
                    if (samePixels (shown, picture.spanish))
                        ++checked;
                    else if (picture.hasSpanishVersion() && samePixels (shown, picture.english))
                        english.addIfNotAlreadyThere (button->getName() + ": " + picture.englishFile);
                }
            }
        }
        // Depth first over every child, so buttons nested at any depth are found.
        for (auto* child : component.getChildren())
            visit (*child);
    };
    visit (root);
    return english;
}
