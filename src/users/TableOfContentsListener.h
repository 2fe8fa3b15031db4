#pragma once

/*  What the user profile needs of the table of contents: whether it shows, and
    being told to refresh its rows when the current lesson moves or to rebuild
    them when scores change, and let go of the old document before it is
    replaced. The sidebar implements it; the profile works
    without one (no table of contents yet, or in tests).
*/
class TableOfContentsListener
{
public:
    virtual ~TableOfContentsListener() = default;

    virtual bool isTableOfContentsVisible() const = 0;
    virtual void refreshItems() = 0;
    virtual void rebuildTree() = 0;
    /** The document is about to be replaced: let go of every element of it. */
    virtual void documentReplaced() {}
};
