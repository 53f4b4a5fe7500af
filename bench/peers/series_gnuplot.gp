# The page of bench_series drawn with gnuplot's pngcairo terminal from the same data file:
# 10 series x 100,000 points as 0.3 mm lines (1.8 px at 150 dpi), axis titles, a legend, an
# A4 landscape PNG at 150 dpi.
#   gnuplot -e "data='DATA'; out='OUT.png'" series_gnuplot.gp
set terminal pngcairo size 1754,1240 font "Liberation Sans,10"
set output out
set lmargin at screen 35.0/297
set rmargin at screen 275.0/297
set bmargin at screen 30.0/210
set tmargin at screen 180.0/210
set xrange [0:100]
set yrange [0:12]
set xtics 10
set ytics 1
set mxtics 5
set mytics 5
set grid xtics ytics mxtics mytics lc rgb "#008080", lc rgb "#c0c0c0"
set xlabel "x"
set ylabel "y"
set key top right box opaque
plot for [k=2:11] data using 1:k with lines lw 1.8 title sprintf("series %d", k - 1)
