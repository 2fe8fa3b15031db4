#include "online/PlacesAsFound.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
juce::File home()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}
} // namespace

// Each place reads as the student finds it: a folder the preset chooser lists by "Presets", one in
// Documents by the documents folder's own name, one in the program's own folders by its full path
// (the home folder as "~"), whichever of the folders that hold it is the deepest; wherever the
// program's folder lies, and when the documents folder is the home folder itself.
TEST (DownloadPlacesAsFound, EachPlaceReadsAsTheStudentFindsIt)
{
    const auto elsewhere = juce::File ("/opt/vornix");
    struct Case
    {
        const char* name;
        juce::File library, documents, presets;
        juce::File place;
        juce::String expected;
    };
    const auto inHome = home().getChildFile ("Vornix/Resources");
    const auto documents = home().getChildFile ("Documents");
    const auto inDocuments = documents.getChildFile ("Vornix App/Resources");
    const Case cases[] = {
        {"the preset chooser's folder, inside the program's", elsewhere.getChildFile ("Resources"), documents,
         elsewhere.getChildFile ("Resources/Presets"),
         elsewhere.getChildFile ("Resources/Presets/Low End Bass (your own)"), "Presets/Low End Bass (your own)"},
        {"a file deep in the preset chooser's folder", elsewhere.getChildFile ("Resources"), documents,
         elsewhere.getChildFile ("Resources/Presets"),
         elsewhere.getChildFile ("Resources/Presets/Low End/Sub (your own).syn"), "Presets/Low End/Sub (your own).syn"},
        {"Documents", elsewhere.getChildFile ("Resources"), documents, elsewhere.getChildFile ("Resources/Presets"),
         documents.getChildFile ("Vornix/Low End Bass (your own)"), "Documents/Vornix/Low End Bass (your own)"},
        {"a documents folder of another name", elsewhere.getChildFile ("Resources"), home().getChildFile ("Documentos"),
         elsewhere.getChildFile ("Resources/Presets"), home().getChildFile ("Documentos/Vornix/Notas (propio)"),
         "Documentos/Vornix/Notas (propio)"},
        {"the documents folder is the home folder", elsewhere.getChildFile ("Resources"), home(),
         elsewhere.getChildFile ("Resources/Presets"), home().getChildFile ("Vornix/Low End Bass (your own)"),
         "~/Vornix/Low End Bass (your own)"},
        {"a lesson folder of the program's, outside the home folder", elsewhere.getChildFile ("Resources"), documents,
         elsewhere.getChildFile ("Resources/Presets"),
         elsewhere.getChildFile ("Resources/Challenges/Low End/05 Bass Final Challenge (your own)"),
         "/opt/vornix/Resources/Challenges/Low End/05 Bass Final Challenge (your own)"},
        {"a lesson folder of the program's, in the home folder", inHome, documents, inHome.getChildFile ("Presets"),
         inHome.getChildFile ("Challenges/Low End/05 Bass Waves (your own)"),
         "~/Vornix/Resources/Challenges/Low End/05 Bass Waves (your own)"},
        {"the program's folder inside Documents", inDocuments, documents, inDocuments.getChildFile ("Presets"),
         inDocuments.getChildFile ("Challenges/Low End/05 Bass Waves (your own)"),
         "~/Documents/Vornix App/Resources/Challenges/Low End/05 Bass Waves (your own)"},
        {"the preset chooser's folder inside Documents", inDocuments, documents, inDocuments.getChildFile ("Presets"),
         inDocuments.getChildFile ("Presets/Low End Bass (your own)"), "Presets/Low End Bass (your own)"},
        {"outside every install folder", elsewhere.getChildFile ("Resources"), documents,
         elsewhere.getChildFile ("Resources/Presets"), juce::File ("/srv/share/Bass (your own)"),
         "/srv/share/Bass (your own)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const InstallFolders folders { c.library, c.documents, c.presets };
        EXPECT_EQ (c.expected, describePlaceAsFound (c.place, folders));
    }
}

// A list names each place once, one a line, in the order given: the same name in two folders
// ("Low End Bass (your own)" in Presets and in Documents) reads as two places.
TEST (DownloadPlacesAsFound, AListNamesEachPlaceOnceOneALine)
{
    InstallFolders folders;
    folders.library = juce::File ("/opt/vornix/Resources");
    folders.presets = folders.library.getChildFile ("Presets");
    folders.documents = home().getChildFile ("Documents");
    const juce::Array<juce::File> places{folders.presets.getChildFile ("Low End Bass (your own)"),
                                         folders.documents.getChildFile ("Vornix/Low End Bass (your own)"),
                                         folders.presets.getChildFile ("Low End Bass (your own)")};
    EXPECT_EQ (juce::String ("Presets/Low End Bass (your own)\nDocuments/Vornix/Low End Bass (your own)"),
               listPlacesAsFound (places, folders));
    EXPECT_TRUE (listPlacesAsFound ({}, folders).isEmpty());
}
