# Writes, for every month of years 1 to 9999, a line: year month leap length
# weekday-of-the-1st weekday-of-the-last (0 = Sunday), from Python's calendar.
import calendar, sys
with open(sys.argv[1], "w") as out:
    for y in range(1, 10000):
        leap = 1 if calendar.isleap(y) else 0
        for m in range(1, 13):
            first, length = calendar.monthrange(y, m)
            last = calendar.weekday(y, m, length)
            out.write(f"{y} {m} {leap} {length} {(first + 1) % 7} {(last + 1) % 7}\n")
