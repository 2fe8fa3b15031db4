#include "shell/UserWindow.h"

#include "controls/FontFaces.h"
#include "controls/MyAlertWindow.h"
#include "shell/ShellImages.h"

namespace
{
constexpr int kWidth = 587;
constexpr int kHeight = 332;
const juce::Colour kDarkGrey = juce::Colour::fromRGB (54, 54, 54);
const juce::Colour kHelpLabelGrey = juce::Colour::fromRGB (67, 67, 67);
const juce::Colour kWindowBackground { 0xffd3d3d3 };
} // namespace

//==============================================================================
AddUserComponent::AddUserComponent (juce::String* userNameOut, bool* autoLaunchOut, juce::Button* enterButton)
    : userName (userNameOut), autoLaunch (autoLaunchOut)
{
    setInterceptsMouseClicks (false, true);

    nameField = std::make_unique<MyTextEditor> (enterButton, "emailText", 0);
    addAndMakeVisible (*nameField);
    nameField->setBounds (164, 92, 300, 23);

    usernameLabel = std::make_unique<juce::Label> ("usernameLabel", TRANS ("Username:"));
    usernameLabel->setFont (FontFaces::getFont (FontFaces::arialFamily, 15.0f));
    usernameLabel->setJustificationType (juce::Justification::centredRight);
    usernameLabel->setColour (juce::Label::textColourId, kDarkGrey);
    addAndMakeVisible (*usernameLabel);
    usernameLabel->setBounds (15, 89, 150, 26);

    autoHelpButton = std::make_unique<ChallengeButton> ("autoHelpButton");
    autoHelpButton->setOn (true);
    addAndMakeVisible (*autoHelpButton);
    const auto image = autoHelpButton->getNormalImage();
    autoHelpButton->setBounds (165, 118, juce::jmax (14, image.getWidth()), juce::jmax (14, image.getHeight()));

    autoHelpLabel = std::make_unique<juce::Label> ("autoHelpLabel", TRANS ("Automatically launch help videos"));
    autoHelpLabel->setFont (FontFaces::getFont (FontFaces::arialFamily, 12.0f));
    autoHelpLabel->setJustificationType (juce::Justification::centredLeft);
    autoHelpLabel->setColour (juce::Label::textColourId, kHelpLabelGrey);
    addAndMakeVisible (*autoHelpLabel);
    autoHelpLabel->setBounds (179, 113, 198, 26);
}

AddUserComponent::~AddUserComponent() = default;

bool AddUserComponent::validateAndAccept()
{
    const auto text = nameField->getText();

    if (text.isEmpty())
    {
        MyAlertWindow alert (false, TRANS ("Please enter a username"), "close", {}, nullptr, "stay");
        return false;
    }

    *userName = text;
    *autoLaunch = autoHelpButton->getToggleState();
    return true;
}

//==============================================================================
UserComponent::UserComponent (bool* autoLaunchOut, juce::String* userNameOut)
    : form (userNameOut, autoLaunchOut, &enterButton)
{
    background = loadShellImage ("shell_user_background_png");
    enterImage = loadShellImage ("shell_enter_normal_png");
    enterDownImage = loadShellImage ("shell_enter_down_png");
    cancelImage = loadShellImage ("shell_cancel_normal_png");
    cancelDownImage = loadShellImage ("shell_cancel_down_png");

    bigLabel.setName ("bigLabel");
    bigLabel.setText (TRANS ("Create New User"), juce::dontSendNotification);
    bigLabel.setFont (FontFaces::getFont (FontFaces::Face::heavy, 30.0f));
    bigLabel.setJustificationType (juce::Justification::centred);
    bigLabel.setColour (juce::Label::textColourId, kDarkGrey);
    bigLabel.setEditable (false, false, false);
    addAndMakeVisible (bigLabel);

    MyImageButton::assignImages (enterButton, enterImage, enterDownImage);
    enterButton.addListener (this);
    addAndMakeVisible (enterButton);

    MyImageButton::assignImages (cancelButton, cancelImage, cancelDownImage);
    cancelButton.addListener (this);
    addAndMakeVisible (cancelButton);

    addAndMakeVisible (form);
    setSize (kWidth, kHeight);
}

UserComponent::~UserComponent() = default;

void UserComponent::closeWindow()
{
    if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
        window->setVisible (false);
}

void UserComponent::buttonClicked (juce::Button* button)
{
    if (button == &enterButton)
    {
        if (form.validateAndAccept())
        {
            if (result != nullptr)
                *result = true;
            closeWindow();
        }
    }
    else if (button == &cancelButton)
    {
        if (result != nullptr)
            *result = false;
        closeWindow();
    }
}

void UserComponent::paint (juce::Graphics& g)
{
    g.drawImageAt (background, 0, 0);
}

void UserComponent::resized()
{
    bigLabel.setBounds (0, 16, getWidth(), 40);
    enterButton.setBounds (241, 244, 107, 71);
    cancelButton.setBounds (enterButton.getRight() + 200, enterButton.getY() + 21, 57, 32);
    form.setBounds (0, 40, 587, 192);
}

//==============================================================================
UserWindow::UserWindow (bool* resultFlag, juce::String& userName, bool& autoLaunchHelpVideos, bool withTitleBar)
    : juce::DialogWindow ({}, kWindowBackground, true, true), result (resultFlag)
{
    content = std::make_unique<UserComponent> (&autoLaunchHelpVideos, &userName);
    content->result = result;

    if (withTitleBar)
    {
        setUsingNativeTitleBar (true);
    }
    else
    {
        setUsingNativeTitleBar (false);
        setTitleBarHeight (0);
        setDropShadowEnabled (false);
    }
}

UserWindow::~UserWindow()
{
    clearContentComponent();
}

void UserWindow::show()
{
    setContentNonOwned (content.get(), true);
    centreWithSize (kWidth, kHeight + (isUsingNativeTitleBar() ? 0 : getTitleBarHeight()));
    setResizable (false, false);
    setVisible (true);
    enterModalState (true);
    toFront (true);
    content->getForm().getNameField().grabKeyboardFocus();
    runModalLoop();
}

void UserWindow::closeButtonPressed()
{
    if (result != nullptr)
        *result = false;
    setVisible (false);
}
