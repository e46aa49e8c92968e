// The panel's task grid: rows and first row by task count, and the column
// order (wide and narrow columns in turn) with each column's x.
#include <gtest/gtest.h>

#include "Screens/Level/Panel.h"

TEST(TaskGrid, RowsAndFirstRowByTaskCount)
{
    const struct
    {
        int tasks, rows;
        float y0;
    } cases[] = {{1, 1, 20.0f}, {4, 1, 20.0f}, {5, 2, 0.0f}, {7, 2, 0.0f}, {8, 2, 0.0f}, {13, 4, -40.0f}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.rows, TaskRows(c.tasks)) << c.tasks;
        EXPECT_FLOAT_EQ(c.y0, TaskFirstRowY(TaskRows(c.tasks))) << c.tasks;
    }
}

TEST(TaskGrid, ColumnsTakeTheWidestThenTheNarrowestInTurn)
{
    // Measured in this order; two rows.
    const std::vector<float> widths = {100, 90, 80, 70, 60, 50, 40, 30};
    STaskColumns columns = ComputeTaskColumns(widths, 2);
    std::vector<float> ordered;
    for (int index : columns.order)
        ordered.push_back(widths[index]);
    EXPECT_EQ((std::vector<float>{100, 90, 30, 40, 80, 70, 50, 60}), ordered);
    EXPECT_EQ((std::deque<float>{100, 40, 80, 60}), columns.columnWidths);
    const std::vector<float> xs = TaskColumnX(columns.columnWidths);
    ASSERT_EQ(4u, xs.size());
    EXPECT_FLOAT_EQ(-300.0f, xs[0]);
    EXPECT_FLOAT_EQ(-300.0f + 100 + (295.0f - 100 - 40) / 2, xs[1]);
    EXPECT_FLOAT_EQ(xs[1] + 40 + (295.0f - 40 - 80) / 2, xs[2]);
    EXPECT_FLOAT_EQ(xs[2] + 80 + (295.0f - 80 - 60) / 2, xs[3]);
}

TEST(TaskGrid, EqualWidthsAndFewTasks)
{
    // Ties: a wide column takes the last measured, a narrow one the first.
    STaskColumns ties = ComputeTaskColumns({50, 50, 50}, 1);
    EXPECT_EQ((std::vector<int>{2, 0, 1}), ties.order);
    // Fewer tasks than columns: the widths are filled up with 0.
    STaskColumns one = ComputeTaskColumns({70}, 1);
    EXPECT_EQ((std::vector<int>{0}), one.order);
    EXPECT_EQ((std::deque<float>{70, 0, 0, 0}), one.columnWidths);
}
