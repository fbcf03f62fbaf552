# gnuplot -c accuracy.gp HISTOGRAM.dat OUTPUT.png
# The histogram of componentwise errors, one cluster of bars per error bin and
# one bar per method, counts on a log scale.
set terminal pngcairo noenhanced size 1200,650 font ",11"
set output ARG2
set title "Componentwise error against the correctly rounded quotient (all distributions)"
set xlabel "error in ulps of the correctly rounded part (bin upper bound)"
set ylabel "operand sets (log scale)"
set style data histograms
set style histogram clustered gap 1
set style fill solid 0.85 border -1
set boxwidth 0.9
set logscale y
set yrange [0.8:*]
set format y "%.0e"
set xtics rotate by -45 nomirror
set grid ytics
set key top right
stats ARG1 skip 1 using 2 nooutput
plot for [i=2:STATS_columns] ARG1 using i:xtic(1) title columnheader(i)
