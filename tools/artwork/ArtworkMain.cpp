/*
 * Builds the catalogue of all the interface pictures and writes them. It exits with status 1 when
 * a caption lacks a Spanish translation, when writing fails, or when a caption did not fit.
 * Otherwise it prints how many pictures there are and which files changed.
 */
#include <iostream>
#include <juce_gui_basics/juce_gui_basics.h>

#include "ArtworkCatalogue.h"
#include "ArtworkStyle.h"

void addControlsArtwork (ArtworkCatalogue&);
void addPanelArtwork (ArtworkCatalogue&);
void addDialogsArtwork (ArtworkCatalogue&);
void addDownloadsArtwork (ArtworkCatalogue&);
void addOnlineArtwork (ArtworkCatalogue&);
void addShellArtwork (ArtworkCatalogue&);
void addMediaArtwork (ArtworkCatalogue&);
void addLessonsArtwork (ArtworkCatalogue&);
void addQuizSidebarArtwork (ArtworkCatalogue&);

/*  Draws every picture of the program's interface into a folder (by default the
    project's resources/images), the pictures with words in English and in Spanish.
    Usage: VornixArtwork [output folder]
*/
int main (int argc, char** argv)
{
    // JUCE's GUI subsystem stays initialised until main returns, which covers all the drawing
    // below.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    // A relative argument is resolved against the working directory; an absolute path is used as
    // given.
    const auto folder = argc > 1 ? juce::File::getCurrentWorkingDirectory().getChildFile (argv[1])
                                 : juce::File (VORNIX_ARTWORK_DEFAULT_FOLDER);

    const juce::LocalisedStrings spanish (juce::File (VORNIX_ARTWORK_SPANISH_TABLE), false);
    ArtworkCatalogue catalogue (spanish);
    addControlsArtwork (catalogue);
    addPanelArtwork (catalogue);
    addDialogsArtwork (catalogue);
    addDownloadsArtwork (catalogue);
    addOnlineArtwork (catalogue);
    addShellArtwork (catalogue);
    addMediaArtwork (catalogue);
    addLessonsArtwork (catalogue);
    addQuizSidebarArtwork (catalogue);

    // This check runs before anything is written, so a missing translation leaves the folder
    // untouched.
    if (! catalogue.getMissingTranslations().isEmpty())
    {
        std::cerr << "Captions without a Spanish translation in " << VORNIX_ARTWORK_SPANISH_TABLE << ":\n  "
                  << catalogue.getMissingTranslations().joinIntoString ("\n  ") << std::endl;
        return 1;
    }

    juce::StringArray written;

    if (! catalogue.writeAll (folder, written))
    {
        std::cerr << "Could not write the pictures into " << folder.getFullPathName() << std::endl;
        return 1;
    }

    // Captions are measured only while drawing, which happens inside writeAll. So this check comes
    // after the write, and the changed files are already on disk when it fails.
    if (! ArtworkStyle::unfittedCaptions().isEmpty())
    {
        std::cerr << "Captions too long for their pictures:\n  "
                  << ArtworkStyle::unfittedCaptions().joinIntoString ("\n  ") << std::endl;
        return 1;
    }

    std::cout << catalogue.getPieces().size() << " pictures in " << folder.getFullPathName() << ", "
              << written.size() << " changed" << std::endl;

    for (const auto& name : written)
        std::cout << "  " << name << std::endl;

    return 0;
}
