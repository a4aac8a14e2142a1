0,0,0,0,1
*few
0,0,0,1
*bad number
0,0,inf,0,1
*zero
0,0,0,1,0
*
0,0,0,0,1
*dots only
0,0,0,0,1,0,0
*empty
*range
1e999,0,0,0,1
*hex
0x10,0,0,0,1
*good
+1.5e+1, -.5, 5., 0, 2
