#include "ui/common/ShowPictures.h"

#include "ui/common/ShowPictureData.h"

std::unique_ptr<juce::Drawable> getShowIconImage (int number)
{
    // The number comes from a console's tree: never index outside the table.
    if (number < 0 || number >= ShowPictureData::count)
        return {};
    const auto& picture = ShowPictureData::pictures[number];
    return juce::Drawable::createFromImageData (picture.data, picture.size);
}
