#include "shell/SettingsFile.h"

#include "shared/ServiceAddresses.h"

#include "gui/TranslatedSentence.h"
#include "platform/SafeFileWriter.h"
#include "platform/XmlReader.h"
#include "users/AlertProblemReportHost.h"

namespace
{
    const juce::Identifier kRootTag ("users");
    const juce::Identifier kLastUser ("lastUser");
    const juce::Identifier kLastSavedDirectory ("lastSavedDirectory");
    const juce::Identifier kLastLoadDirectory ("lastLoadDirectory");
    const juce::Identifier kAnalyticsOk ("analyticsOK");
    const juce::String kCrashReportsTag ("crashReports");
    const juce::String kReportTag ("report");
    const juce::String kDeviceSetupTag ("DEVICESETUP");

    constexpr int kRequestedInputChannels = 2;
    constexpr int kRequestedOutputChannels = 2;

    /** Whether the user has been told about the failed save that the last write of the settings
        file belongs to; a write that works ends the run. One state for the one file, whichever
        SettingsFile object or free function wrote it. Message thread only. */
    bool failedSaveTold = false;

    juce::String getTextAfterLastSeparator (const juce::String& path)
    {
        const int separator = juce::jmax (path.lastIndexOfChar ('\\'), path.lastIndexOfChar ('/'));
        return path.substring (separator + 1);
    }

    void setRootAttribute (const juce::Identifier& name, const juce::String& value)
    {
        if (gSettingsXml != nullptr)
            gSettingsXml->setAttribute (name, value);
    }

    juce::String getRootAttribute (const juce::Identifier& name)
    {
        return gSettingsXml != nullptr ? gSettingsXml->getStringAttribute (name) : juce::String();
    }

    /** The exact bytes a save writes for the loaded document. */
    juce::MemoryBlock getSettingsDocumentBytes()
    {
        juce::MemoryOutputStream text;
        gSettingsXml->writeTo (text, {});
        return text.getMemoryBlock();
    }

    /** Whether the settings file on disk holds exactly `bytes`. */
    bool settingsFileHolds (const juce::MemoryBlock& bytes)
    {
        if (gSettingsFile.getSize() != (juce::int64) bytes.getSize())
            return false;

        juce::MemoryBlock onDisk;
        return gSettingsFile.loadFileAsData (onDisk) && onDisk == bytes;
    }
}

SettingsHolder::SettingsHolder (const juce::File& settingsFile)
{
    gSettingsFile = settingsFile;
    gSettingsXml.reset();
    failedSaveTold = false;

    if (settingsFile != juce::File() && settingsFile.existsAsFile())
    {
        juce::String error;
        gSettingsXml = readXmlFile (settingsFile, kMaximumSettingsFileBytes, error);

        // Another of the program's documents copied over the settings must not be
        // taken for them: it would be written into.
        if (gSettingsXml != nullptr && ! gSettingsXml->hasTagName (kRootTag))
        {
            error = settingsFile.getFullPathName() + ": the root element is not \"users\"";
            gSettingsXml.reset();
        }

        // The program never runs without a document: an unreadable file is kept aside
        // and a fresh one takes its place at once, so what is set in this run is kept.
        if (gSettingsXml == nullptr)
        {
            juce::Logger::writeToLog ("Could not read the settings: " + error);
            ensureSettingsDocument();
        }
    }

    useServiceAddresses (ServiceAddresses::fromSettings (gSettingsXml.get()));
}

SettingsHolder::~SettingsHolder()
{
    freeSettings();
}

void freeSettings()
{
    gSettingsXml.reset();
}

void ensureSettingsDocument()
{
    if (gSettingsXml != nullptr)
        return;

    // An existing file that could not be read is kept beside the new one, so
    // nothing the user had is lost silently.
    if (gSettingsFile.existsAsFile())
    {
        const auto setAside = gSettingsFile.getSiblingFile (gSettingsFile.getFileName() + ".unreadable")
                                           .getNonexistentSibling (false);
        if (! gSettingsFile.moveFileTo (setAside))
            juce::Logger::writeToLog ("Could not set the unreadable settings file aside: " + gSettingsFile.getFullPathName());
    }

    gSettingsXml = std::make_unique<juce::XmlElement> (kRootTag);

    if (gSettingsFile != juce::File())
        gSettingsFile.getParentDirectory().createDirectory();

    // The document is what the run needs. A write that fails here is logged, and told with
    // the first change saved through a SettingsFile, which writes the whole document again.
    juce::ignoreUnused (saveSettingsFile());
}

bool saveSettingsFile()
{
    if (gSettingsXml == nullptr || gSettingsFile == juce::File())
        return false;

    const auto bytes = getSettingsDocumentBytes();

    if (replaceFileSafely (gSettingsFile, bytes.getData(), bytes.getSize()))
    {
        failedSaveTold = false;
        return true;
    }

    juce::Logger::writeToLog ("Could not write the settings file: " + gSettingsFile.getFullPathName());
    return false;
}

juce::String getLastUser()
{
    return getRootAttribute (kLastUser);
}

void setLastUser (const juce::String& path)
{
    setRootAttribute (kLastUser, path);
}

bool setLastUserAndSave (const juce::String& path)
{
    setLastUser (path);

    // A returning start loads the user the file already names: writing the same
    // bytes again would only hold up the start. Only the file can tell: the
    // document may hold changes that were made in memory only or failed to save.
    if (gSettingsXml != nullptr && settingsFileHolds (getSettingsDocumentBytes()))
        return true;

    return saveSettingsFile();
}

bool rememberLoadedUserFile (const juce::File& userFile)
{
    setRootAttribute (kLastLoadDirectory, userFile.getParentDirectory().getFullPathName());
    setLastUser (userFile.getFullPathName());
    return saveSettingsFile();
}

bool rememberSavedUserFile (const juce::File& userFile)
{
    setRootAttribute (kLastSavedDirectory, userFile.getParentDirectory().getFullPathName());
    setLastUser (userFile.getFullPathName());
    return saveSettingsFile();
}

juce::String getLastSavedDirectory()
{
    return getRootAttribute (kLastSavedDirectory);
}

juce::String getLastLoadDirectory()
{
    return getRootAttribute (kLastLoadDirectory);
}

juce::XmlElement* getCrashReportsElement()
{
    return gSettingsXml != nullptr ? gSettingsXml->getChildByName (kCrashReportsTag) : nullptr;
}

bool addCrashReportNames (const juce::StringArray& paths)
{
    if (gSettingsXml == nullptr)
        return false;

    if (! paths.isEmpty())
    {
        auto* reports = getCrashReportsElement();

        if (reports == nullptr)
            reports = gSettingsXml->createNewChildElement (kCrashReportsTag);

        for (const auto& path : paths)
            reports->createNewChildElement (kReportTag)->setAttribute ("name", getTextAfterLastSeparator (path));
    }

    return saveSettingsFile();
}

bool createCrashReportsElement()
{
    if (gSettingsXml == nullptr)
        return false;

    gSettingsXml->createNewChildElement (kCrashReportsTag);
    return saveSettingsFile();
}

bool saveAudioDeviceState (juce::AudioDeviceManager& manager)
{
    if (gSettingsXml == nullptr)
        return false;

    // A manager that was only given the default devices reports no state; an empty
    // element would open no device at the next start, so the saved one is kept.
    if (auto state = manager.createStateXml())
    {
        if (auto* deviceSetup = gSettingsXml->getChildByName (kDeviceSetupTag))
            gSettingsXml->replaceChildElement (deviceSetup, state.release());
        else
            gSettingsXml->addChildElement (state.release());
    }

    return saveSettingsFile();
}

bool initialiseAudioDevices (juce::AudioDeviceManager& manager)
{
    if (gSettingsXml == nullptr)
        return false;

    if (auto* deviceSetup = gSettingsXml->getChildByName (kDeviceSetupTag))
    {
        // The error text is not needed: the default device stands in for a saved
        // one that fails, and an empty output name tells the rest of the program.
        manager.initialise (kRequestedInputChannels, kRequestedOutputChannels, deviceSetup, true);
        return true;
    }

    manager.initialise (kRequestedInputChannels, kRequestedOutputChannels, nullptr, true);

    if (auto state = manager.createStateXml())
        gSettingsXml->addChildElement (state.release());

    return saveSettingsFile();
}

juce::String getStoredEmail()
{
    return getRootAttribute ("email");
}

void setAnalyticsAllowed()
{
    setRootAttribute (kAnalyticsOk, "true");
}

void setAnalyticsRefused()
{
    setRootAttribute (kAnalyticsOk, "false");
}

void readAnalyticsPermission()
{
    gAnalyticsEnabled = getRootAttribute (kAnalyticsOk) == "true";
}

//==============================================================================
SettingsFile::SettingsFile (ProblemReportHost* hostToUse)
    : host (hostToUse)
{
}

void SettingsFile::tellWhenNotSaved (bool saved)
{
    // Without a document nothing was written nor lost: the program runs with one from its start.
    if (saved || failedSaveTold || gSettingsXml == nullptr)
        return;

    // Marked before the alert: its modal loop may serve another save that fails the same way.
    failedSaveTold = true;

    const auto message = translateWithName ("Vornix could not write its settings file\n<path>\n"
                                            "Check that its folder exists and that you may write to it.",
                                            "path", gSettingsFile.getFullPathName());
    const juce::String title ("Your settings could not be saved");

    if (host != nullptr)
    {
        host->reportProblem (title, message);
        return;
    }

    AlertProblemReportHost alert;
    alert.reportProblem (title, message);
}

void SettingsFile::save()
{
    tellWhenNotSaved (saveSettingsFile());
}

void SettingsFile::rememberLoadedUserFile (const juce::File& userFile)
{
    tellWhenNotSaved (::rememberLoadedUserFile (userFile));
}

void SettingsFile::saveAudioDeviceState (juce::AudioDeviceManager& manager)
{
    tellWhenNotSaved (::saveAudioDeviceState (manager));
}

void SettingsFile::initialiseAudioDevices (juce::AudioDeviceManager& manager)
{
    tellWhenNotSaved (::initialiseAudioDevices (manager));
}

bool SettingsFile::isAvailable() const
{
    return gSettingsXml != nullptr;
}

juce::String SettingsFile::getLastUser() const
{
    return ::getLastUser();
}

void SettingsFile::setLastUser (const juce::String& path)
{
    ::setLastUser (path);
}

void SettingsFile::setLastUserAndSave (const juce::String& path)
{
    tellWhenNotSaved (::setLastUserAndSave (path));
}

void SettingsFile::rememberSavedUserFile (const juce::File& userFile)
{
    tellWhenNotSaved (::rememberSavedUserFile (userFile));
}

bool SettingsFile::isAnalyticsAnswered() const
{
    return getRootAttribute (kAnalyticsOk).isNotEmpty();
}

void SettingsFile::storeAnalyticsAnswer (bool allowed)
{
    allowed ? setAnalyticsAllowed() : setAnalyticsRefused();
    save();
}

bool SettingsFile::readAnalyticsPermission()
{
    ::readAnalyticsPermission();
    return isAnalyticsEnabled();
}

juce::String SettingsFile::getStoredEmail() const
{
    return ::getStoredEmail();
}

bool SettingsFile::isStarted() const
{
    return getCrashReportsElement() != nullptr;
}

void SettingsFile::start()
{
    tellWhenNotSaved (createCrashReportsElement());
}

juce::StringArray SettingsFile::getSentNames() const
{
    juce::StringArray names;
    if (auto* sent = getCrashReportsElement())
        for (const auto* report : sent->getChildWithTagNameIterator (kReportTag))
            names.add (report->getStringAttribute ("name"));
    return names;
}

void SettingsFile::addSent (const juce::StringArray& paths)
{
    tellWhenNotSaved (addCrashReportNames (paths));
}
