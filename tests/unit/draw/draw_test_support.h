// Helpers for the drawing tools' tests: point sets as small text pictures.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw/shapes.h"

namespace drawtest {

// A picture of rows x columns, '#' where a point is and '.' elsewhere.
inline std::vector<std::string> Picture(const std::vector<GridPoint>& points, int rows, int columns) {
    std::vector<std::string> picture(static_cast<size_t>(rows), std::string(static_cast<size_t>(columns), '.'));
    for (const GridPoint& p : points) {
        EXPECT_TRUE(p.Row >= 0 && p.Row < rows && p.Column >= 0 && p.Column < columns) << p.Row << "," << p.Column;
        if (p.Row >= 0 && p.Row < rows && p.Column >= 0 && p.Column < columns)
            picture[static_cast<size_t>(p.Row)][static_cast<size_t>(p.Column)] = '#';
    }
    return picture;
}

// The picture as one text, a row a line, for a readable failure.
inline std::string Lines(const std::vector<std::string>& picture) {
    std::string text = "\n";
    for (const std::string& row : picture) text += row + "\n";
    return text;
}

}  // namespace drawtest
