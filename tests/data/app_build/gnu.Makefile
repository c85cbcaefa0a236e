MAKEFLAGS += --no-builtin-rules
.SUFFIXES:
CC = /usr/local/bin/xscale-elf-gcc
CXX = /usr/local/bin/xscale-elf-g++
LINK = /usr/local/bin/xscale-elf-ld
AS = /usr/local/bin/xscale-elf-as
CFLAGS = -O2 -g
CXXFLAGS = -O2 -g
EXE = demo.elf
ASFLAGS = -mcpu=xscale
LFLAGS =  -static -Wl,-Map,Mapfile -Wl,--cref
LIBS = -lm -lc 
OBJS = start.o crt.o 


demo.elf: main.o sub/util.o start.o crt.o Makefile.lflags
	$(CC) $(LFLAGS) $(OBJS) main.o sub/util.o $(LIBS) -o $(EXE)


main.o: main.c Makefile.cflags
	$(CC) $(CFLAGS) -c -o main.o main.c -MMD -MP -MF main.d

sub/util.o: sub/util.cpp Makefile.cflags
	$(CXX) $(CXXFLAGS) -c -o sub/util.o sub/util.cpp -MMD -MP -MF sub/util.d

-include main.d sub/util.d


clean:
	rm -f main.o sub/util.o main.d sub/util.d 
	rm -f demo.elf

rebuild: clean demo.elf

